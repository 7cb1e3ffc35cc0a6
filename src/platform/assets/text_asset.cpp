/*
 * Supplies the asset type definition for text assets, whose accessors are all inline in the
 * header.
 */
#include "platform/assets/text_asset.h"

namespace engine {

NOX_ASSET_TYPE(TextAsset, Asset, "TextAsset")

}  // namespace engine
