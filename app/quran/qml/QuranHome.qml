import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Kaltor.Shell
import Kaltor.Quran

// The surah index grouped by juz, with search, and the bookmark list.
Item {
    id: home
    Material.accent: AppTheme.accent
    objectName: "quranHome"
    required property QuranScreenController controller
    property alias currentTab: tabs.currentIndex
    readonly property bool wide: Breakpoints.isWideLayout(Window.width > 0 ? Window.width : width)

    Component.onCompleted: controller.index.searchText = ""
    // Shows the bookmarks' tab. (A function: Qt 6.4's qmlcachegen crashes
    // compiling a write to `currentTab`, an alias, from another file.)
    function showBookmarks() { tabs.currentIndex = 1 }
    // The keys on arrival: the search of the shown tab's list, or the tab.
    function takeKeys() {
        if (tabs.currentIndex === 0)
            search.forceActiveFocus()
        else
            tabs.currentItem.forceActiveFocus()
    }

    ColumnLayout {
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        width: home.wide ? Math.min(parent.width, 720) : parent.width
        spacing: 0

        TabBar {
            id: tabs
            objectName: "quranTabs"
            Layout.fillWidth: true
            TabButton {
                FocusRing { radius: 8 }
                focusPolicy: Qt.TabFocus
                Accessible.name: qsTr("Surahs")
                Keys.onReturnPressed: clicked()
                Keys.onEnterPressed: clicked()
                contentItem: Item {
                    implicitHeight: 24
                    Row {
                        anchors.centerIn: parent
                        spacing: 6
                        Icon { code: AthkaarType.icon(AthkaarType.ReadQuran); size: 20; color: tabs.currentIndex === 0 ? AppTheme.accent : AppTheme.muted; anchors.verticalCenter: parent.verticalCenter }
                        AppText { text: qsTr("Surahs"); role: "labelLarge"; wrapMode: Text.NoWrap; color: tabs.currentIndex === 0 ? AppTheme.accent : AppTheme.muted; anchors.verticalCenter: parent.verticalCenter }
                    }
                }
            }
            TabButton {
                FocusRing { radius: 8 }
                objectName: "bookmarksTab"
                GuideTarget.name: "quranBookmarksTab"
                focusPolicy: Qt.TabFocus
                Accessible.name: qsTr("Bookmarks")
                Accessible.description: home.controller.bookmarks.count > 0 ? String(home.controller.bookmarks.count) : ""
                Keys.onReturnPressed: clicked()
                Keys.onEnterPressed: clicked()
                contentItem: Item {
                    implicitHeight: 24
                    Row {
                        anchors.centerIn: parent
                        spacing: 6
                        Icon { code: Icons.Bookmark; size: 20; color: tabs.currentIndex === 1 ? AppTheme.accent : AppTheme.muted; anchors.verticalCenter: parent.verticalCenter }
                        AppText { text: qsTr("Bookmarks"); role: "labelLarge"; wrapMode: Text.NoWrap; color: tabs.currentIndex === 1 ? AppTheme.accent : AppTheme.muted; anchors.verticalCenter: parent.verticalCenter }
                        // The count on an accent pill.
                        AppText {
                            objectName: "bookmarkCount"
                            visible: home.controller.bookmarks.count > 0
                            anchors.verticalCenter: parent.verticalCenter
                            width: Math.max(18, implicitWidth)
                            height: 18
                            leftPadding: 5
                            rightPadding: 5
                            horizontalAlignment: Text.AlignHCenter
                            verticalAlignment: Text.AlignVCenter
                            text: home.controller.bookmarks.count
                            role: "labelSmall"
                            fontWeight: 400
                            fontLetterSpacing: 0
                            wrapMode: Text.NoWrap
                            color: AppTheme.onPrimary
                            Rectangle { z: -1; anchors.fill: parent; radius: 9; color: AppTheme.accent }
                        }
                    }
                }
            }
        }

        StackLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            currentIndex: tabs.currentIndex

            // Surahs
            ColumnLayout {
                spacing: 8
                TextField {
                    id: search
                    objectName: "surahSearch"
                    GuideTarget.name: "quranSearch"
                    Layout.fillWidth: true
                    Layout.margins: 12
                    placeholderText: qsTr("Search surahs...")
                    Accessible.name: qsTr("Search surahs")
                    leftPadding: 40
                    rightPadding: 40
                    text: home.controller.index.searchText
                    onTextEdited: home.controller.index.searchText = text
                    Icon { code: Icons.Search; size: 20; color: AppTheme.muted; anchors.verticalCenter: parent.verticalCenter; x: 12 }
                    ToolButton {
                        FocusRing {}
                        visible: search.text.length > 0
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        focusPolicy: Qt.TabFocus
                        contentItem: Icon { code: Icons.Clear; size: 20; color: AppTheme.muted }
                        Accessible.name: ToolTip.text
                        Keys.onReturnPressed: clicked()
                        Keys.onEnterPressed: clicked()
                        ToolTip.visible: hovered || visualFocus
                        ToolTip.text: qsTr("Clear search")
                        onClicked: { search.clear(); home.controller.index.searchText = "" }
                    }
                }
                EmptyState {
                    visible: home.controller.index.noMatch
                    Layout.fillWidth: true
                    Layout.leftMargin: 16
                    Layout.rightMargin: 16
                    Layout.topMargin: 48
                    icon: Icons.SearchOff
                    iconColor: AppTheme.muted
                    title: qsTr("No surahs match")
                    titleRole: "bodyMedium"
                    titleColor: AppTheme.muted
                }
                SurahIndexList {
                    objectName: "surahIndex"
                    visible: !home.controller.index.noMatch
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    controller: home.controller
                }
            }

            // Bookmarks
            Item {
                Column {
                    visible: home.controller.bookmarks.count === 0
                    anchors.centerIn: parent
                    spacing: 10
                    Rectangle {
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: 72; height: 72; radius: 36
                        color: Qt.alpha(AppTheme.accent, 0.1)
                        Icon { anchors.centerIn: parent; code: Icons.BookmarkBorder; size: 36; color: AppTheme.accent }
                    }
                    AppText { anchors.horizontalCenter: parent.horizontalCenter; role: "titleMedium"; text: qsTr("No bookmarks yet") }
                    AppText {
                        anchors.horizontalCenter: parent.horizontalCenter
                        horizontalAlignment: Text.AlignHCenter
                        color: AppTheme.muted
                        text: qsTr("Tap a verse number while reading\nto save your place")
                    }
                }
                BookmarkList {
                    objectName: "bookmarkList"
                    anchors.fill: parent
                    anchors.margins: 12
                    visible: home.controller.bookmarks.count > 0
                    controller: home.controller
                }
            }
        }
    }
}
