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

    Component.onCompleted: controller.searchText = ""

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
                focusPolicy: Qt.NoFocus
                contentItem: Row {
                    spacing: 6
                    Item { width: Math.max(0, (parent.parent.width - surahsTab.implicitWidth - 30) / 2); height: 1 }
                    Icon { name: AthkaarType.iconName(AthkaarType.ReadQuran); size: 20; color: tabs.currentIndex === 0 ? AppTheme.accent : AppTheme.muted; anchors.verticalCenter: parent.verticalCenter }
                    Text { id: surahsTab; text: "Surahs"; textFormat: Text.PlainText; font: AppTheme.labelLarge; color: tabs.currentIndex === 0 ? AppTheme.accent : AppTheme.muted; anchors.verticalCenter: parent.verticalCenter }
                }
            }
            TabButton {
                objectName: "bookmarksTab"
                GuideTarget.name: "quranBookmarksTab"
                focusPolicy: Qt.NoFocus
                contentItem: Row {
                    spacing: 6
                    Item { width: Math.max(0, (parent.parent.width - bookmarksText.implicitWidth - 30 - (countPill.visible ? countPill.width + 6 : 0)) / 2); height: 1 }
                    Icon { name: "bookmark"; size: 20; color: tabs.currentIndex === 1 ? AppTheme.accent : AppTheme.muted; anchors.verticalCenter: parent.verticalCenter }
                    Text { id: bookmarksText; text: "Bookmarks"; textFormat: Text.PlainText; font: AppTheme.labelLarge; color: tabs.currentIndex === 1 ? AppTheme.accent : AppTheme.muted; anchors.verticalCenter: parent.verticalCenter }
                    Rectangle {
                        id: countPill
                        objectName: "bookmarkCount"
                        visible: home.controller.bookmarkCount > 0
                        anchors.verticalCenter: parent.verticalCenter
                        radius: 9
                        height: 18
                        width: Math.max(18, countText.implicitWidth + 10)
                        color: AppTheme.accent
                        Text { id: countText; anchors.centerIn: parent; text: home.controller.bookmarkCount; font.pixelSize: 11; font.family: AppTheme.fontFamily; color: "white" }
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
                    placeholderText: "Search surahs..."
                    leftPadding: 40
                    rightPadding: 40
                    text: home.controller.searchText
                    onTextEdited: home.controller.searchText = text
                    Icon { name: "search"; size: 20; color: AppTheme.muted; anchors.verticalCenter: parent.verticalCenter; x: 12 }
                    ToolButton {
                        visible: search.text.length > 0
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        focusPolicy: Qt.NoFocus
                        contentItem: Icon { name: "clear"; size: 20; color: AppTheme.muted }
                        onClicked: { search.clear(); home.controller.searchText = "" }
                    }
                }
                Column {
                    visible: home.controller.noMatch
                    Layout.alignment: Qt.AlignHCenter
                    Layout.topMargin: 48
                    spacing: 8
                    Icon { name: "search_off"; size: 48; color: AppTheme.muted; anchors.horizontalCenter: parent.horizontalCenter }
                    AppText { text: "No surahs match"; color: AppTheme.muted }
                }
                ListView {
                    id: index
                    objectName: "surahIndex"
                    visible: !home.controller.noMatch
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    clip: true
                    model: home.controller.indexItems
                    delegate: Loader {
                        required property var modelData
                        width: ListView.view.width
                        sourceComponent: modelData.header ? juzHeader : surahRow
                        property var entry: modelData
                    }
                    ScrollBar.vertical: ScrollBar {}
                }
            }

            // Bookmarks
            Item {
                Column {
                    visible: home.controller.bookmarkCount === 0
                    anchors.centerIn: parent
                    spacing: 10
                    Rectangle {
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: 72; height: 72; radius: 36
                        color: Qt.alpha(AppTheme.accent, 0.1)
                        Icon { anchors.centerIn: parent; name: "bookmark_border"; size: 36; color: AppTheme.accent }
                    }
                    AppText { anchors.horizontalCenter: parent.horizontalCenter; role: "titleMedium"; text: "No bookmarks yet" }
                    AppText {
                        anchors.horizontalCenter: parent.horizontalCenter
                        horizontalAlignment: Text.AlignHCenter
                        color: AppTheme.muted
                        text: "Tap a verse number while reading\nto save your place"
                    }
                }
                ListView {
                    objectName: "bookmarkList"
                    anchors.fill: parent
                    anchors.margins: 12
                    visible: home.controller.bookmarkCount > 0
                    spacing: 8
                    clip: true
                    model: home.controller.bookmarks
                    delegate: Rectangle {
                        id: card
                        required property var modelData
                        width: ListView.view.width
                        height: 68
                        radius: 12
                        color: AppTheme.cardColor
                        border.width: AppTheme.dark ? 1 : 0
                        border.color: AppTheme.outline
                        RowLayout {
                            anchors.fill: parent
                            anchors.leftMargin: 12
                            anchors.rightMargin: 4
                            spacing: 12
                            Rectangle {
                                width: 40; height: 40; radius: 20
                                color: Qt.alpha(AppTheme.accent, 0.12)
                                Icon { anchors.centerIn: parent; name: "bookmark"; size: 20; color: AppTheme.accent }
                            }
                            Column {
                                Layout.fillWidth: true
                                Row {
                                    spacing: 8
                                    AppText { role: "titleSmall"; text: card.modelData.title }
                                    Text {
                                        visible: card.modelData.arabicName.length > 0
                                        text: card.modelData.arabicName
                                        textFormat: Text.PlainText
                                        font: ArabicFonts.font("me_quran", 15)
                                        color: AppTheme.muted
                                    }
                                }
                                AppText { role: "bodySmall"; color: AppTheme.muted; text: "Verse " + card.modelData.verseNumber }
                            }
                            ToolButton {
                                focusPolicy: Qt.NoFocus
                                contentItem: Icon { name: "close"; size: 20; color: AppTheme.muted }
                                ToolTip.visible: hovered
                                ToolTip.text: "Remove bookmark"
                                onClicked: home.controller.removeBookmark(card.modelData.surahNumber, card.modelData.verseNumber)
                            }
                        }
                        TapHandler {
                            enabled: card.modelData.inCatalog
                            onTapped: home.controller.openSurah(card.modelData.surahNumber, card.modelData.verseNumber)
                        }
                    }
                }
            }
        }
    }

    Component {
        id: juzHeader
        Item {
            id: headerItem
            readonly property var entry: parent.entry
            height: band.height + (entry.first ? 0 : 12)
            Rectangle {
                id: band
                anchors.bottom: parent.bottom
                width: parent.width
                height: 44
                color: Qt.alpha(AppTheme.accent, 0.08)
                RowLayout {
                    anchors.fill: parent
                    anchors.leftMargin: 12
                    anchors.rightMargin: 12
                    spacing: 10
                    Rectangle {
                        width: 26; height: 26; radius: 13
                        color: AppTheme.accent
                        Text { anchors.centerIn: parent; text: headerItem.entry.juz; color: "white"; font.pixelSize: 12; font.family: AppTheme.fontFamily; font.weight: Font.Bold }
                    }
                    AppText { Layout.fillWidth: true; role: "titleSmall"; text: "Juz " + headerItem.entry.juz }
                    Text {
                        text: headerItem.entry.juzName
                        textFormat: Text.PlainText
                        font: ArabicFonts.font("me_quran", 16)
                        color: AppTheme.textColor
                    }
                }
            }
        }
    }

    Component {
        id: surahRow
        Item {
            id: rowItem
            readonly property var surah: parent.entry
            height: 64
            Rectangle {
                visible: rowItem.surah.dividerAbove
                anchors.top: parent.top
                x: 64
                width: parent.width - 76
                height: 1
                color: AppTheme.divider
            }
            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 16
                anchors.rightMargin: 16
                spacing: 14
                Item {
                    width: 36; height: 36
                    Rectangle {
                        anchors.centerIn: parent
                        width: 28; height: 28
                        rotation: 45
                        radius: 4
                        color: "transparent"
                        border.width: 1.5
                        border.color: AppTheme.accent
                    }
                    Text { anchors.centerIn: parent; text: rowItem.surah.number; font.pixelSize: 12; font.family: AppTheme.fontFamily; font.weight: Font.DemiBold; color: AppTheme.accent }
                }
                Column {
                    Layout.fillWidth: true
                    AppText { width: parent.width; role: "titleSmall"; elide: Text.ElideRight; maximumLineCount: 1; text: rowItem.surah.displayName }
                    AppText { visible: rowItem.surah.verseCount > 0; role: "bodySmall"; color: AppTheme.muted; text: rowItem.surah.verseCount + " verses" }
                }
                Text {
                    visible: rowItem.surah.arabicName.length > 0
                    text: rowItem.surah.arabicName
                    textFormat: Text.PlainText
                    font: ArabicFonts.font("me_quran", 18)
                    color: AppTheme.textColor
                }
            }
            TapHandler { onTapped: home.controller.openSurah(rowItem.surah.number, 0) }
        }
    }
}
