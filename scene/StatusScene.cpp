/*
 * Builds the status screen on a canvas of its own and returns the GameStatus that runs it. The
 * component gets the two services, an audio source on the same object, the text for the counts and
 * one text per slot of its events grid. Apart from the title the texts are left empty here.
 */
#include "scene/StatusScene.h"

#include "opponents/GameStatus.h"
#include "platform/audio/AudioSource.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "scene/MatchPalette.h"
#include "scene/SceneBuild.h"

namespace korvath {
namespace {

constexpr float kColumnWidth = 240;
constexpr float kColumnsTop = 60;

}  // namespace

GameStatus* StatusScene::Build(Runtime& runtime, IRoomService* rooms, IBackendService* backend) {
  SceneObject* canvasObject = runtime.CreateObject("StatusCanvas");
  canvasObject->AddComponent<Canvas>();
  SceneBuild::AddImage(*canvasObject, "Backdrop", {0, 0}, {Canvas::kReferenceWidth, Canvas::kReferenceHeight},
                       MatchPalette::PANEL);
  Text* title = SceneBuild::AddText(*canvasObject, "Title", {0, 320}, {1200, 50}, 32, Alignment::MiddleCenter);
  title->text = "Server Status";
  title->bold = true;
  title->color = MatchPalette::LIGHT_TEXT;

  auto* status = canvasObject->AddComponent<GameStatus>();
  // Both services are kept as plain pointers and are not owned here.
  status->roomService = rooms;
  status->backend = backend;
  status->audioSource = canvasObject->AddComponent<AudioSource>();
  Text* counts = SceneBuild::AddText(*canvasObject, "Counts", {0, 200}, {1200, 170}, 20, Alignment::MiddleCenter);
  counts->color = MatchPalette::LIGHT_TEXT;
  status->statusText = counts;
  for (size_t column = 0; column < status->eventsGrid.size(); ++column) {
    // The index is made a float before 2 is taken off, since an unsigned 0 - 2 would wrap round.
    // Five columns then sit at -480, -240, 0, 240 and 480.
    float x = (static_cast<float>(column) - 2) * kColumnWidth;
    // The box is 500 tall and placed by its centre, so taking off 250 puts its upper edge at
    // kColumnsTop. A width of 230 leaves 10 between columns.
    Text* text = SceneBuild::AddText(*canvasObject, "Events" + std::to_string(column), {x, kColumnsTop - 250},
                                     {kColumnWidth - 10, 500}, 13, Alignment::UpperLeft);
    text->color = MatchPalette::LIGHT_TEXT;
    text->richText = false;  // uploaded texts are shown as sent, never as markup
    status->eventsGrid[column] = text;
  }
  return status;
}

}  // namespace korvath
