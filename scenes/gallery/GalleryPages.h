// The gallery's pages: the developer's showcase of the interface toolkit, one page per family,
// switched by tabs. Each family provides a page builder here; the gallery scene lists them in
// this order. A builder fills `page`, a full-size interface element of the gallery's overlay
// canvas laid out for a 720×1280 portrait design, and may add objects to the scene (world
// objects, cameras) under `scene`.
#pragma once

namespace hs {
class Scene;
class UiRect;
}  // namespace hs

namespace hs::scenes::gallery {

struct GalleryPage {
    const char* title;  ///< the tab's caption
    void (*build)(hs::Scene& scene, hs::UiRect* page);
};

// Pages by family; each lives in its own source file of this folder.
GalleryPage ButtonsPage();   ///< pointer buttons in each trigger mode
GalleryPage ViewsPage();     ///< animated views
GalleryPage WorldPage();     ///< world-anchored bubbles, moods and route arrows
GalleryPage WidgetsPage();   ///< value bar, looping animation, cover-fit image, item slot
GalleryPage CurrencyPage();  ///< the currency bar, field watcher and player record
GalleryPage HitTestPage();   ///< screen-space hit testing driving a hover highlight
GalleryPage DisplayPage();   ///< display and frame-rate settings, safe area, diagnostics

}  // namespace hs::scenes::gallery
