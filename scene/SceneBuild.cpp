/*
 * Makes child objects under a given parent and hangs images, texts and buttons on them. The
 * helpers rest on one another: an outline is four images, and a button is an image with a rim,
 * click components and a text. Images and texts leave here with raycastTarget off, so a builder
 * that wants clicks must turn it on, as AddButton does for its panel.
 */
#include "scene/SceneBuild.h"

#include "platform/runtime/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "presentation/GameButton.h"

namespace korvath {
namespace {

constexpr Color kRim{0.05f, 0.06f, 0.08f, 1};

}  // namespace

SceneObject* SceneBuild::Child(SceneObject& parent, const std::string& name, Vec2 position, Vec2 size) {
  SceneObject* object = parent.CreateChild(name);
  object->SetSize(size);
  object->SetLocalPosition(position);
  return object;
}

SceneObject* SceneBuild::Stretched(SceneObject& parent, const std::string& name) {
  SceneObject* object = parent.CreateChild(name);
  Stretch(*object);
  return object;
}

// Anchors on the parent's opposite corners with a zero sizeDelta leave no difference in size, so
// the object follows the parent when that is resized.
void SceneBuild::Stretch(SceneObject& object) {
  object.anchorMin = {0, 0};
  object.anchorMax = {1, 1};
  object.sizeDelta = {0, 0};
}

Image* SceneBuild::AddImage(SceneObject& parent, const std::string& name, Vec2 position, Vec2 size, Color color,
                            const std::string& sprite) {
  Image* image = Child(parent, name, position, size)->AddComponent<Image>();
  image->color = color;
  image->sprite = sprite;
  image->raycastTarget = false;
  return image;
}

SceneObject* SceneBuild::AddOutline(SceneObject& parent, const std::string& name, Vec2 position, Vec2 size,
                                    Color color, float width) {
  SceneObject* outline = Child(parent, name, position, size);
  const Vec2 half = size / 2;
  // Each strip's centre lies half a width inside its edge. At 230 by 230 and width 3 the top strip
  // sits at y 113.5; the sides are 224 tall, so the corners are not painted twice, which a
  // translucent colour would show.
  AddImage(*outline, "Top", {0, half.y - width / 2}, {size.x, width}, color);
  AddImage(*outline, "Bottom", {0, -half.y + width / 2}, {size.x, width}, color);
  AddImage(*outline, "Left", {-half.x + width / 2, 0}, {width, size.y - 2 * width}, color);
  AddImage(*outline, "Right", {half.x - width / 2, 0}, {width, size.y - 2 * width}, color);
  return outline;
}

Text* SceneBuild::AddText(SceneObject& parent, const std::string& name, Vec2 position, Vec2 size, int fontSize,
                          Alignment alignment) {
  Text* text = Child(parent, name, position, size)->AddComponent<Text>();
  text->fontSize = fontSize;
  text->alignment = alignment;
  text->raycastTarget = false;
  return text;
}

Button* SceneBuild::AddButton(SceneObject& parent, const std::string& name, Vec2 position, Vec2 size, Color color,
                              const std::string& label, int fontSize, Color textColor, std::function<void()> action) {
  Image* image = AddImage(parent, name, position, size, color);
  // The rim's centre is 3 above the lower edge: on a panel 54 tall that is y -24, covering -27 to
  // -21.
  AddImage(image->gameObject(), "Rim", {0, 3 - size.y / 2}, {size.x, 6}, Color::Lerp(color, kRim, 0.5f));
  image->raycastTarget = true;
  image->gameObject().AddComponent<GameButton>();
  Button* button = image->gameObject().AddComponent<Button>();
  if (action) button->onClick.AddListener(std::move(action));
  Text* text = AddText(image->gameObject(), "Label", {0, 0}, size, fontSize, Alignment::MiddleCenter);
  text->text = label;
  text->bold = true;
  text->color = textColor;
  return button;
}

// Relies on the child name AddButton gives its text; null when there is no such child or it has no
// Text.
Text* SceneBuild::ButtonLabel(Button& button) {
  SceneObject* label = button.gameObject().FindChild("Label");
  return label ? label->GetComponent<Text>() : nullptr;
}

}  // namespace korvath
