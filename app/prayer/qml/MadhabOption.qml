import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kaltor.Shell

// One choice of the madhab dialog: a check mark, the name and its effect.
ItemDelegate {
    id: option
    required property string key
    required property string title
    required property string subtitle
    property bool selected: false

    FocusRing { radius: 8 }

    objectName: "madhabOption_" + key
    // Reached by Tab (an item delegate takes no focus of its own).
    focusPolicy: Qt.StrongFocus
    Accessible.name: title
    Accessible.description: subtitle
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()
    contentItem: RowLayout {
        spacing: 16
        Icon {
            code: 0xE15A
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
