pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kaltor.Shell
import Kaltor.Duas

// The category list beside the duas on wide windows.
ColumnLayout {
    id: sidebar
    required property DuasViewState viewState
    // Only the layout shown makes its entries.
    property bool active: false

    function toTop() { sidebarList.positionViewAtBeginning() }
    // The arrow keys choose the category `step` rows away and take it.
    function step(from: int, step: int) {
        const row = from + step
        if (row < 0 || row >= sidebarList.count)
            return
        sidebarList.positionViewAtIndex(row, ListView.Contain)
        const entry = sidebarList.itemAtIndex(row) as ChoiceButton
        if (entry)
            entry.take()
    }

    spacing: 0
    AppText {
        Layout.fillWidth: true
        Layout.leftMargin: 16
        Layout.rightMargin: 16
        Layout.topMargin: 8
        Layout.bottomMargin: 8
        text: qsTr("Categories")
        Accessible.role: Accessible.Heading
        Accessible.name: text
        role: "titleSmall"
        fontWeight: 700
        fontLetterSpacing: 0.5
        wrapMode: Text.NoWrap
    }
    ListView {
        id: sidebarList
        Layout.fillWidth: true
        Layout.fillHeight: true
        leftMargin: 8
        rightMargin: 8
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: sidebar.active ? sidebar.viewState.categories : null
        ScrollBar.vertical: ScrollBar {}
        // One stop of the Tab order, at the chosen category; the arrow keys
        // go through them.
        delegate: ChoiceButton {
            id: entry
            required property int index
            required property string categoryId
            required property string name
            required property int count
            required property int iconCode
            chosen: sidebar.viewState.selectedCategory === categoryId
            objectName: "sidebar_" + categoryId
            width: ListView.view.width - 16
            // 2 px below the row's box.
            leftPadding: 12
            rightPadding: 12
            topPadding: 8
            bottomPadding: 8 + 2
            Accessible.name: qsTr("%1 (%2)").arg(name).arg(count)
            onChosenRequested: sidebar.viewState.selectedCategory = categoryId
            onStepRequested: (step) => sidebar.step(entry.index, step)
            background: Rectangle {
                height: entry.height - 2
                width: entry.width
                radius: 8
                color: entry.chosen ? Qt.alpha(AppTheme.selection, 0.12) : "transparent"
                border.width: entry.visualFocus ? 2 : 0
                border.color: AppTheme.selection
                Behavior on color { ColorAnimation { duration: 200 } }
            }
            contentItem: RowLayout {
                spacing: 8
                Icon {
                    code: entry.iconCode
                    size: 18
                    color: entry.chosen ? AppTheme.selection : AppTheme.mutedText
                }
                AppText {
                    Layout.fillWidth: true
                    text: entry.name
                    elide: Text.ElideRight
                    role: "titleLarge"
                    fontSize: 13
                    fontWeight: entry.chosen ? 600 : 400
                    color: entry.chosen ? AppTheme.selection : AppTheme.onSurface
                    wrapMode: Text.NoWrap
                }
                // The count badge.
                Label {
                    leftPadding: 6
                    rightPadding: 6
                    topPadding: 2
                    bottomPadding: 2
                    text: String(entry.count)
                    textFormat: Text.PlainText
                    font: AppTheme.textStyle(500, 11)
                    color: entry.chosen ? AppTheme.selection : AppTheme.mutedText
                    background: Rectangle {
                        radius: 10
                        color: entry.chosen ? Qt.alpha(AppTheme.selection, 0.15) : AppTheme.badgeFill
                    }
                }
            }
        }
    }
}
