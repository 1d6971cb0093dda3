/*
 * Publishes the window as the shared instance and keeps the base class's body lookup.
 */
#include "ui/PanelUIGameEnded.h"

void PanelUIGameEnded::AwakeOther() { instance = this; }

void PanelUIGameEnded::InitPanelObj() { PanelUIBase::InitPanelObj(); }
