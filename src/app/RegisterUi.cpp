// Component types of src/ui/ (panels, buttons, swipe, item scroller).
#include "app/Registry.h"
#include "platform/scene/SceneData.h"
#include "ui/ButtonBackground.h"
#include "ui/ButtonBase.h"
#include "ui/MapPhotoGallery.h"
#include "ui/PanelAlign.h"
#include "ui/PanelAlignController.h"
#include "ui/ScrollerPanelController.h"
#include "ui/Swipe.h"
#include "ui/ButtonCancelWatchRewardedVideo.h"
#include "ui/ButtonColor.h"
#include "ui/ButtonDecTypeSelect.h"
#include "ui/ButtonDraw.h"
#include "ui/ButtonDrawCancel.h"
#include "ui/ButtonDrawOK.h"
#include "ui/ButtonMenu.h"
#include "ui/ButtonNextLevel.h"
#include "ui/ButtonPhoto.h"
#include "ui/ButtonShowBackgrounds.h"
#include "ui/ButtonSoundSettings.h"
#include "ui/ButtonSoundSwitch.h"
#include "ui/ButtonTrash.h"
#include "ui/ButtonLook.h"
#include "ui/ButtonSurprise.h"
#include "ui/ButtonUndo.h"
#include "ui/ButtonWatchRewardedVideo.h"
#include "ui/PanelLevelCompleted.h"
#include "ui/PanelRewardedVideo.h"
#include "ui/PanelUICamera.h"
#include "ui/PanelUIGameEnded.h"
#include "ui/PanelUISave.h"
#include "ui/PhotoViewer.h"

namespace dressup {

// RegisterGameTypes runs this list between the drawing and the camera types. Names without a
// qualifier are looked up in dressup first and then in the global namespace, so classes from
// either place can be listed the same way.
void RegisterUiTypes() {
    // ButtonBase is registered under its own name as well, beside the specific buttons below.
    ComponentRegistry::Register<ButtonBase>("ButtonBase");
    ComponentRegistry::Register<PanelAlign>("PanelAlign");
    ComponentRegistry::Register<PanelAlignController>("PanelAlignController");
    // The class sits in namespace Quorvin, but its registered name leaves the namespace out. A
    // second class called Swipe from another namespace would therefore need a different string
    // here.
    ComponentRegistry::Register<Quorvin::Swipe>("Swipe");
    ComponentRegistry::Register<ScrollerPanelController>("ScrollerPanelController");
    ComponentRegistry::Register<ButtonMenu>("ButtonMenu");
    ComponentRegistry::Register<ButtonNextLevel>("ButtonNextLevel");
    ComponentRegistry::Register<ButtonTrash>("ButtonTrash");
    // UndoHistory is registered by RegisterGameFolderTypes, because the lists are split by source
    // folder and not by feature.
    ComponentRegistry::Register<ButtonUndo>("ButtonUndo");
    ComponentRegistry::Register<ButtonSurprise>("ButtonSurprise");
    ComponentRegistry::Register<ButtonLook>("ButtonLook");
    ComponentRegistry::Register<ButtonShowBackgrounds>("ButtonShowBackgrounds");
    ComponentRegistry::Register<ButtonDecTypeSelect>("ButtonDecTypeSelect");
    ComponentRegistry::Register<ButtonBackground>("ButtonBackground");
    ComponentRegistry::Register<ButtonWatchRewardedVideo>("ButtonWatchRewardedVideo");
    ComponentRegistry::Register<ButtonCancelWatchRewardedVideo>("ButtonCancelWatchRewardedVideo");
    ComponentRegistry::Register<ButtonColor>("ButtonColor");
    // The three drawing buttons belong to this folder's list, while DrawController and
    // DrawableItem are registered by RegisterDrawingTypes.
    ComponentRegistry::Register<ButtonDraw>("ButtonDraw");
    ComponentRegistry::Register<ButtonDrawOK>("ButtonDrawOK");
    ComponentRegistry::Register<ButtonDrawCancel>("ButtonDrawCancel");
    ComponentRegistry::Register<PanelLevelCompleted>("PanelLevelCompleted");
    ComponentRegistry::Register<PanelRewardedVideo>("PanelRewardedVideo");
    ComponentRegistry::Register<PanelUISave>("PanelUISave");
    ComponentRegistry::Register<PanelUIGameEnded>("PanelUIGameEnded");
    ComponentRegistry::Register<PanelUICamera>("PanelUICamera");
    // The sound buttons are listed here for the same reason; the audio components themselves come
    // from RegisterAudioTypes.
    ComponentRegistry::Register<ButtonSoundSettings>("ButtonSoundSettings");
    ComponentRegistry::Register<ButtonSoundSwitch>("ButtonSoundSwitch");
    ComponentRegistry::Register<ButtonPhoto>("ButtonPhoto");
    ComponentRegistry::Register<PhotoViewer>("PhotoViewer");
    // MapPhotoGallery lives in src/ui/, so it is registered here and not with MapController.
    ComponentRegistry::Register<MapPhotoGallery>("MapPhotoGallery");
}

}  // namespace dressup
