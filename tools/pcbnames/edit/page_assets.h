// The page's files, built into the tool from tools/pcbnames/edit/page/ by the
// build (embed_assets.cmake), so that it loads nothing from elsewhere.
#ifndef PCBNAMES_EDIT_PAGE_ASSETS_H
#define PCBNAMES_EDIT_PAGE_ASSETS_H

#include <optional>
#include <string_view>

namespace pcbnames::edit {

struct PageAsset {
  std::string_view bytes;
  const char* type;  // its media type
};

// The file of the page named name ("index.html", "editor.js"), if any.
std::optional<PageAsset> pageAsset(std::string_view name);

}  // namespace pcbnames::edit

#endif
