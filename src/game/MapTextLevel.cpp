/*
 * Writes or empties the caption and switches its plate along with it; either part may be missing.
 */
#include "game/MapTextLevel.h"

#include "localisation/TextTranslator.h"
#include "platform/core/Log.h"

using namespace dressup;

void MapTextLevel::OnCreate() {
    text = GetComponent<UIText>();
    if (!text) Log::Error("MapTextLevel: no UIText on this object, so the needed level is not shown", this);
}

void MapTextLevel::SetText(const std::string& level) {
    // The word is translated on each call, not kept from an earlier one.
    if (text) text->text = TextTranslator::Translate("need_Level") + " " + level;
    if (plate) plate->SetEnabled(true);
}

void MapTextLevel::ClearText() {
    if (text) text->text.clear();
    if (plate) plate->SetEnabled(false);
}
