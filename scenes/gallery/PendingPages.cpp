// Stand-ins for the pages whose families arrive from other work: each says its family is on the
// way. Weak, so the family's own builder (a strong definition of the same function) replaces it.
#include "engine/ui/ui_rect.h"
#include "scenes/gallery/GalleryKit.h"
#include "scenes/gallery/GalleryPages.h"

namespace scenes::gallery {

namespace {

void Coming(hs::UiRect* page, const char* family) {
    hs::UiRect* card = kit::Card(page, family, 40, 200);
    kit::Label(card, "这一组组件即将加入画廊。", {24, 70}, {632, 100}, 28, kit::kDimInk, hs::Alignment::Center);
}

}  // namespace

[[gnu::weak]] GalleryPage WorldPage() {
    return {"世界", [](hs::Scene&, hs::UiRect* page) { Coming(page, "世界锚定界面"); }};
}

[[gnu::weak]] GalleryPage CurrencyPage() {
    return {"货币", [](hs::Scene&, hs::UiRect* page) { Coming(page, "货币栏与字段监听"); }};
}

[[gnu::weak]] GalleryPage DisplayPage() {
    return {"显示", [](hs::Scene&, hs::UiRect* page) { Coming(page, "显示设置与诊断"); }};
}

}  // namespace scenes::gallery
