import QtQuick
import QtQuick.Templates as T

// One of a group of choices of which one is chosen: a category, a tab, a
// section, a font. Screen readers meet it as a radio button, checked while
// it is the chosen one. With `oneStop` the group is one stop of the Tab
// order, at its chosen choice, and the arrow keys go through the choices
// (the group moves them: `stepRequested`); otherwise each choice is a stop.
// Enter, Space and a click choose it (`chosenRequested`); the group then
// makes it `chosen`. Draw it with `background` and `contentItem`.
T.RadioButton {
    id: choice
    property bool chosen: false
    property bool oneStop: true

    signal chosenRequested()
    // The arrow keys: -1 to the previous choice, +1 to the next.
    signal stepRequested(int step)

    // The group's arrow keys came to it: it takes the keys and is chosen
    // (in this order: Qt 6.4 keeps a focused item's Tab stop when it is
    // taken away).
    function take() {
        forceActiveFocus(Qt.TabFocusReason)
        chosenRequested()
    }

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             implicitContentHeight + topPadding + bottomPadding)
    autoExclusive: false
    // The mark follows `chosen`; a click, which checks the button itself,
    // puts it back (below).
    Binding on checked { value: choice.chosen }
    focusPolicy: Qt.TabFocus
    activeFocusOnTab: !oneStop || chosen
    hoverEnabled: true
    Accessible.name: text

    // A click checks the button itself: the group's choice decides again.
    // When another choice of the group has the keys they come along (Qt 6.4
    // keeps a focused item's Tab stop when it is taken away).
    onClicked: {
        var keys = Window.activeFocusItem
        if (choice.oneStop && keys && keys !== choice && keys.parent === choice.parent)
            choice.forceActiveFocus(Qt.TabFocusReason)
        choice.chosenRequested()
        choice.checked = choice.chosen
    }
    Keys.onReturnPressed: choice.chosenRequested()
    Keys.onEnterPressed: choice.chosenRequested()
    Keys.onPressed: (event) => {
        if (!choice.oneStop)
            return
        if (event.key === Qt.Key_Left || event.key === Qt.Key_Up) {
            choice.stepRequested(-1)
            event.accepted = true
        } else if (event.key === Qt.Key_Right || event.key === Qt.Key_Down) {
            choice.stepRequested(1)
            event.accepted = true
        }
    }
}
