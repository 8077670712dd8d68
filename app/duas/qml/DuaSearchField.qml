pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Kaltor.Shell
import Kaltor.Duas

// The search field of the duas, with its clear button.
TextField {
    id: field
    required property DuasViewState viewState

    text: field.viewState.query
    placeholderText: qsTr("Search duas...")
    placeholderTextColor: AppTheme.mutedText
    color: AppTheme.onSurface
    font: AppTheme.roleFont("bodyMedium", AppTheme.textScale)
    selectByMouse: true
    leftPadding: 12 + 20 + 8
    rightPadding: field.viewState.query !== "" ? 12 + 32 : 12
    topPadding: 8
    bottomPadding: 8
    topInset: 0
    bottomInset: 0
    Accessible.name: qsTr("Search duas")
    onTextChanged: field.viewState.query = text
    background: Rectangle {
        radius: 8
        color: AppTheme.subtleFill
        border.width: field.activeFocus ? 1 : 0
        border.color: AppTheme.selection
    }
    Icon {
        x: 12
        anchors.verticalCenter: parent.verticalCenter
        code: Icons.Search
        size: 20
        color: AppTheme.mutedText
    }
    ToolButton {
        FocusRing {}
        implicitWidth: 40
        implicitHeight: 40
        objectName: "clearSearch"
        visible: field.viewState.query !== ""
        anchors.right: parent.right
        anchors.rightMargin: 4
        anchors.verticalCenter: parent.verticalCenter
        width: 32
        height: 32
        focusPolicy: Qt.TabFocus
        ToolTip.text: qsTr("Clear search")
        ToolTip.visible: hovered || visualFocus
        Accessible.name: ToolTip.text
        Keys.onReturnPressed: clicked()
        Keys.onEnterPressed: clicked()
        contentItem: Icon { code: Icons.Clear; size: 18; color: AppTheme.mutedText }
        onClicked: {
            field.clear()
            field.viewState.query = ""
            field.forceActiveFocus()
        }
    }
}
