/*
 * Awake records the scale and width and hooks the text's dirty-vertices callback, through which
 * OnRebuild sets the scale again.
 */
#include "ui/effects/text_auto_scale.h"

#include "platform/object/component_registry.h"
#include "platform/object/scene_object.h"
#include "platform/ui/rect_transform.h"

void TextAutoScale::RegisterType() { NOX_COMPONENT(TextAutoScale, kTypeName, engine::Behaviour); }

void TextAutoScale::Awake() {
  engine::Text* text = GetComponent<engine::Text>();
  text_ = text;
  scale_ = transform()->localScale();
  if (!text) return;
  text->horizontalOverflow = engine::HorizontalWrapMode::Overflow;
  if (const auto* rect = GetComponent<engine::RectTransform>()) width_ = rect->rect().width;
  // The callback holds a handle, not a bare pointer, so it does nothing once this component is
  // gone.
  engine::Handle<TextAutoScale> self(this);
  text->RegisterDirtyVerticesCallback([self] {
    if (TextAutoScale* scaler = self.Get()) scaler->OnRebuild();
  });
}

void TextAutoScale::OnRebuild() {
  engine::Text* text = text_.Get();
  if (!text) return;
  const float preferred = text->preferredWidth();
  // Computed from the waking scale, so shrinking never accumulates: width 200 and preferred 250
  // give 0.8 of scale_.
  transform()->set_localScale(preferred > width_ && preferred > 0.0f ? scale_ * (width_ / preferred) : scale_);
}
