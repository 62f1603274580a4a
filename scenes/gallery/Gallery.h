// The gallery scene: the toolkit's showcase, one tabbed page per family (GalleryPages.h).
// Keys 1–7 open the page of that number; HS_GALLERY_PAGE=N opens page N at start (screenshots).
#pragma once

namespace hs {
class Scene;
}

namespace hs::scenes::gallery {

inline constexpr const char* kGallerySceneName = "gallery";
/// The environment variable naming the page (1-based) shown first.
inline constexpr const char* kStartPageVariable = "HS_GALLERY_PAGE";

void BuildGallery(hs::Scene& scene);

}  // namespace hs::scenes::gallery
