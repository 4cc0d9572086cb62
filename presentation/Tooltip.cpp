/*
 * Copies content into the label first, then has the label's IconInText process the new text.
 */
#include "presentation/Tooltip.h"

#include "platform/ui/Text.h"
#include "presentation/IconInText.h"

namespace korvath {

void Tooltip::RefreshUI() {
  if (!text) return;
  text->text = content;
  if (IconInText* icons = text->GetComponent<IconInText>()) icons->Init(text->canvas(), nullptr, true);
}

}  // namespace korvath
