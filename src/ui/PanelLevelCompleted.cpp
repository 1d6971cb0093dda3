/*
 * Finds its three texts by name once the base class has set up the body, and writes to them on
 * request. A text that was not found is logged at creation and then skipped, so the window still
 * works without it.
 */
#include "ui/PanelLevelCompleted.h"

#include "localisation/TextTranslator.h"
#include "platform/core/Log.h"

using namespace dressup;

void PanelLevelCompleted::OnCreate() {
    PanelUIBase::OnCreate();
    instance = this;
    TextLevel = FindNamed<UIText>("TextLevel");
    TextCoinsCollected = FindNamed<UIText>("TextCoinsCollected");
    if (!TextLevel) Log::Error("PanelLevelCompleted: no interface text named \"TextLevel\"", this);
    if (!TextCoinsCollected) Log::Error("PanelLevelCompleted: no interface text named \"TextCoinsCollected\"", this);
    TextTitle = FindNamed<UIText>("TextTitle");
    if (!TextTitle) Log::Error("PanelLevelCompleted: no interface text named \"TextTitle\", so the ribbon stays blank", this);
}

void PanelLevelCompleted::ShowHide(bool _show) {
    // Written before the base shows the body, so the ribbon does not appear with old text.
    if (_show && TextTitle) TextTitle->text = TextTranslator::Translate("level_Complete");
    PanelUIBase::ShowHide(_show);
}

PanelLevelCompleted* PanelLevelCompleted::SetTextLevel(const std::string& text) {
    if (TextLevel) TextLevel->text = text;
    return this;
}

PanelLevelCompleted* PanelLevelCompleted::SetTextCoinsCollected(const std::string& text) {
    if (TextCoinsCollected) TextCoinsCollected->text = text;
    return this;
}
