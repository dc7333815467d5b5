#include "game/ui/UISkin.h"

#include "game/save/SavedState.h"

namespace game {

void UISkin::Set_Notify() { SavedState::Store().SetInt(SavedState::NotifyKey(ID), 1); }
void UISkin::Remove_Notify() { SavedState::Store().SetInt(SavedState::NotifyKey(ID), 0); }
bool UISkin::HasNotify() const { return SavedState::Store().GetInt(SavedState::NotifyKey(ID), 0) != 0; }

}  // namespace game
