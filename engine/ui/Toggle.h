#pragma once
// An on/off control: a click flips it, and a change of value calls the listeners with the new one.
// The `graphic` (a check mark) is shown while on.
//   {"type": "Engine.Toggle", "fields": {"isOn": true, "graphic": "Check"}}
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Toggle : public Selectable, public IPointerClickHandler {
public:
    UiEvent<bool> onValueChanged;

    bool IsOn() const { return isOn_; }
    // Calls the listeners when the value changes.
    void SetIsOn(bool on);
    // Sets the value and the check mark without calling anyone (setting up a screen).
    void SetIsOnWithoutNotify(bool on);
    Graphic* CheckGraphic() const { return graphic_.Get(); }

    void OnPointerClick(PointerEventData& data) override;
    void OnEnable() override;

    static void DeclareFields(FieldSet<Toggle>& fields) {
        DeclareSelectableFields(fields);
        fields.Optional("isOn", &Toggle::isOn_).Optional("graphic", &Toggle::graphic_);
    }

private:
    void ShowCheck();
    bool isOn_ = true;
    Ref<Graphic> graphic_;
};

}  // namespace engine
