/*
 * Builds a static scene from one canvas with two children, a background image and a title text,
 * and keeps no pointer to them afterwards.
 */
#include "app/TitleScreen.h"

#include "platform/runtime/Runtime.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace korvath {

void TitleScreen::Build(Runtime& runtime) {
  SceneObject* canvas = runtime.CreateObject("TitleCanvas");
  canvas->AddComponent<Canvas>();

  SceneObject* background = canvas->CreateChild("Background");
  // Anchors at opposite corners with a zero size delta stretch the image over the whole canvas,
  // whatever its size.
  background->anchorMin = {0, 0};
  background->anchorMax = {1, 1};
  background->sizeDelta = {0, 0};
  background->AddComponent<Image>()->color = Color(0.09f, 0.11f, 0.16f);

  SceneObject* title = canvas->CreateChild("Title");
  title->sizeDelta = {900, 200};
  Text* text = title->AddComponent<Text>();
  text->text = "Korvath";
  text->fontSize = 120;
  text->bold = true;
  text->alignment = Alignment::MiddleCenter;
  text->color = Color(0.93f, 0.86f, 0.62f);
  text->outline.enabled = true;
  text->outline.color = Color(0, 0, 0, 0.6f);
  text->outline.distance = {2, -2};
}

}  // namespace korvath
