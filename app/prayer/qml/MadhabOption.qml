import QtQuick
import QtQuick.Layouts
import Kaltor.Shell

// One choice of the madhab dialog: a check mark, the name and its effect.
// Screen readers meet it as a radio button, checked for the rule in use.
// The up and down keys go to the other choice; Enter, Space or a click
// chooses (and closes the dialog).
ChoiceButton {
    id: option
    required property string key
    required property string title
    required property string subtitle
    property bool selected: false

    objectName: "madhabOption_" + key
    chosen: selected
    text: title
    Accessible.description: subtitle
    padding: 16
    background: Rectangle {
        radius: 8
        color: option.down ? Qt.alpha(AppTheme.onSurface, 0.12)
             : option.hovered ? Qt.alpha(AppTheme.onSurface, 0.06) : "transparent"
        border.width: option.visualFocus || (option.activeFocus && InputMode.keyboard) ? 2 : 0
        border.color: AppTheme.accent
    }
    contentItem: RowLayout {
        spacing: 16
        Icon {
            code: Icons.Check
            size: 24
            color: option.selected ? AppTheme.brand : AppTheme.mutedText
        }
        ColumnLayout {
            spacing: 2
            AppText { text: option.title; role: "titleMedium"; fontLetterSpacing: 0; wrapMode: Text.NoWrap }
            AppText { text: option.subtitle; fontLetterSpacing: 0; lineHeightFactor: 0; wrapMode: Text.NoWrap; color: AppTheme.mutedText }
        }
    }
}
