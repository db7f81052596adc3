#include "EngineUi.h"

namespace {
EngineUi silentUi;
EngineUi* currentUi = &silentUi;
} // namespace

EngineUi& Ui()
{
    return *currentUi;
}

void SetEngineUi(EngineUi* ui)
{
    currentUi = ui ? ui : &silentUi;
}
