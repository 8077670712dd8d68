import QtQuick
import QtQuick.Controls
import Kaltor.Shell

// One form field: its label, the text field with a leading icon (and, for
// passwords, a show/hide toggle), and the validator's text under it.
Column {
    id: field
    property string label
    property string hint
    property int iconCode: Icons.Email
    property bool password: false
    property bool obscured: true
    property string error
    property alias text: input.text
    property alias input: input
    property int inputHints: Qt.ImhNone

    // After a refused submit: the keys come here when the field shows an
    // error; whether they did. Screens chain their fields with `||`, so the
    // first field in error takes them.
    function takeKeysOnError(): bool {
        if (field.error === "")
            return false
        input.forceActiveFocus()
        return true
    }

    spacing: 4

    AppText {
        text: field.label
        role: "labelMedium"
    }

    TextField {
        id: input
        width: parent.width
        placeholderText: field.hint
        placeholderTextColor: AppTheme.inputHint
        color: AppTheme.onSurface
        font: AppTheme.textStyle(400, 16)
        echoMode: field.password && field.obscured ? TextInput.Password : TextInput.Normal
        // (Flags added: their bits are distinct, and the compiler has no `|`.)
        inputMethodHints: field.password ? field.inputHints + Qt.ImhSensitiveData + Qt.ImhNoPredictiveText
                                         : field.inputHints
        leftPadding: 44
        rightPadding: field.password ? 48 : 12
        topPadding: 14
        bottomPadding: 14
        selectByMouse: true
        Accessible.name: field.label
        // A password is exposed by its role and name only, never its text,
        // shown or not (Qt 6.4 would expose it and drop the name).
        AccessibleExtra.secret: field.password
        AccessibleExtra.name: field.password ? field.label : ""
        background: Rectangle {
            radius: 12
            color: AppTheme.inputFill
            border.width: input.activeFocus ? 2 : 1
            border.color: field.error !== "" ? AppTheme.error : (input.activeFocus ? AppTheme.primary : AppTheme.inputBorder)
        }
        Icon {
            anchors.left: parent.left
            anchors.leftMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            code: field.iconCode
            size: 20
            color: AppTheme.primary
        }
        ToolButton {
            FocusRing {}
            id: toggle
            objectName: "visibilityToggle"
            visible: field.password
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            focusPolicy: Qt.TabFocus
            Keys.onReturnPressed: clicked()
            Keys.onEnterPressed: clicked()
            readonly property string tip: field.obscured ? qsTr("Show password") : qsTr("Hide password")
            Accessible.name: tip
            ToolTip.text: tip
            ToolTip.visible: hovered
            contentItem: Icon {
                code: field.obscured ? Icons.VisibilityOff : Icons.Visibility
                size: 20
                color: AppTheme.onSurfaceVariant
            }
            onClicked: field.obscured = !field.obscured
        }
    }

    AppText {
        objectName: "fieldError"
        width: parent.width
        visible: field.error !== ""
        text: field.error
        wrapMode: Text.Wrap
        role: "bodySmall"
        lineHeightFactor: 0
        color: AppTheme.error
    }
}
