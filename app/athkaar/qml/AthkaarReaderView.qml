pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Kaltor.Shell
import Kaltor.Athkaar

// The reader of one athkaar category: a horizontal pager of item cards, the
// position pill, the font button and the recommended surahs (a side panel on
// wide windows, chips under the pager on narrow ones). Keys go to the
// reader's controller, which decides what they do. The pager is a stop of
// the Tab order (the current card, ringed while it has the keys), after the
// font button and before the card's buttons; a click anywhere on the reader
// gives the pager the keys back.
FocusScope {
    id: view
    objectName: "athkaarReader"
    property AthkaarReaderController reader
    property bool narrow: false
    signal surahTapped(string entry)

    readonly property bool hasItems: reader ? reader.itemCount > 0 : false
    readonly property alias pager: pager
    // The pager clips its pages: it reaches this far below its row, under
    // what follows, so that the card's shadow (10 px down, 10 px blur) is
    // drawn whole.
    readonly property real shadowRoom: 12
    // The pager, not one of the card's buttons, has the keys.
    readonly property bool takesKeys: pagerBox.activeFocus

    // Gives the pager the keys (a button of a card that had them lets go).
    function takeKeys() { InputMode.takeKeys(pagerBox) }

    Keys.onPressed: (event) => { event.accepted = view.reader.handleKey(event.key, event.isAutoRepeat) }
    Component.onCompleted: takeKeys()
    onVisibleChanged: if (visible) takeKeys()


    Connections {
        target: view.reader
        function onMoveRequested(page: int, durationMs: int) { view.moveTo(page, durationMs) }
        function onContentChanged() { view.moveTo(0, 0) }
        function onAnnouncement(text: string) { if (view.visible) Announcer.say(text) }
    }

    // Animated over `durationMs`, or a jump when it is 0. The pager reports
    // the new index to the controller through currentIndex.
    function moveTo(page: int, durationMs: int) {
        if (durationMs > 0) {
            pager.highlightMoveDuration = durationMs
            pager.currentIndex = page
        } else {
            pager.highlightMoveDuration = 0
            pager.currentIndex = page
            pager.positionViewAtIndex(page, ListView.Beginning)
        }
    }

    function openFontSettings() { fontSheet.open() }

    AthkaarFontSheet {
        id: fontSheet
        objectName: "athkaarFontSheet"
        reader: view.reader
        onClosed: view.takeKeys()
    }

    RowLayout {
        anchors.fill: parent
        spacing: 0

        ColumnLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: 0

            // Wide: the category's label and the font button.
            RowLayout {
                visible: !view.narrow
                Layout.fillWidth: true
                Layout.leftMargin: 16
                Layout.rightMargin: 16
                Layout.topMargin: 12
                Layout.bottomMargin: 8
                AppText {
                    Layout.fillWidth: true
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                    text: view.reader ? view.reader.label : ""
                    role: "titleMedium"
                    fontWeight: 600
                    fontLetterSpacing: 0
                    wrapMode: Text.NoWrap
                }
                AthkaarFontButton {
                    objectName: "fontButtonWide"
                    onClicked: view.openFontSettings()
                }
            }
            // Narrow: the font button alone at the right, when there are items.
            Item {
                visible: view.narrow && view.hasItems
                Layout.fillWidth: true
                Layout.leftMargin: 16
                Layout.rightMargin: 16
                Layout.topMargin: 8
                implicitHeight: narrowFontButton.implicitHeight
                AthkaarFontButton {
                    id: narrowFontButton
                    objectName: "athkaarFontButton"
                    GuideTarget.name: "athkaarFontButton"
                    anchors.right: parent.right
                    onClicked: view.openFontSettings()
                }
            }

            // The key stop of the reader: the pager and its cards.
            Item {
                id: pagerBox
                objectName: "athkaarPagerBox"
                Layout.fillWidth: true
                Layout.fillHeight: true
                focus: true
                activeFocusOnTab: view.hasItems
                Accessible.role: Accessible.Pane
                Accessible.name: view.reader && view.hasItems
                                 ? qsTr("%1 athkaar, item %2 of %3").arg(view.reader.label)
                                       .arg(view.reader.currentPage + 1).arg(view.reader.itemCount) : ""
                Accessible.description: qsTr("Enter counts, the arrow keys move between the items")

                ListView {
                    id: pager
                    objectName: "athkaarPager"
                    anchors.fill: parent
                    anchors.bottomMargin: -view.shadowRoom
                    visible: view.hasItems
                    clip: true
                    orientation: ListView.Horizontal
                    snapMode: ListView.SnapOneItem
                    highlightRangeMode: ListView.StrictlyEnforceRange
                    preferredHighlightBegin: 0
                    preferredHighlightEnd: width
                    highlightMoveDuration: 300
                    highlightMoveVelocity: -1
                    boundsBehavior: Flickable.StopAtBounds
                    LayoutMirroring.enabled: false
                    LayoutMirroring.childrenInherit: false
                    keyNavigationEnabled: false
                    focus: false
                    model: view.reader ? view.reader.items : null
                    onCurrentIndexChanged: {
                        if (view.reader) view.reader.pageChanged(currentIndex)
                        // A button of the card that was left keeps no focus off screen.
                        if (activeFocus) view.takeKeys()
                    }
                    Component.onCompleted: if (view.reader) view.moveTo(view.reader.currentPage, 0)

                    delegate: Item {
                        id: page
                        required property int index
                        required property string text
                        required property string translation
                        required property AthkaarCounter counter
                        width: pager.width
                        height: pager.height
                        // One item at a time: the pages the pager keeps
                        // beside the current one are not exposed.
                        Accessible.role: Accessible.Pane
                        AccessibleExtra.hidden: !page.ListView.isCurrentItem

                        AthkaarItemCard {
                            objectName: "athkaarCard_" + page.index
                            ringed: page.ListView.isCurrentItem && view.takesKeys && InputMode.keyboard
                            x: Math.max(16, (parent.width - width) / 2)
                            y: 12
                            width: view.narrow ? parent.width - 32 : Math.min(560, parent.width - 32)
                            height: parent.height - 24 - view.shadowRoom
                            text: page.text
                            translation: page.translation
                            counter: page.counter
                            fontId: view.reader.fontId
                            fontSize: view.reader.fontSize
                            narrow: view.narrow
                            current: page.ListView.isCurrentItem
                        }
                    }
                }

                EmptyState {
                    anchors.centerIn: parent
                    width: parent.width
                    visible: !view.hasItems
                    padding: 16
                    title: qsTr("No athkaar items")
                    titleRole: "bodyMedium"
                    titleColor: AppTheme.mutedText
                }
            }

            // Narrow: the recommended surahs as chips under the pager.
            ColumnLayout {
                objectName: "athkaarSurahs"
                GuideTarget.name: "athkaarSurahs"
                visible: view.narrow && view.reader !== null && view.reader.hasSurahs
                Layout.fillWidth: true
                Layout.leftMargin: 16
                Layout.rightMargin: 16
                Layout.topMargin: 12
                Layout.bottomMargin: 16
                spacing: 8
                AppText {
                    text: qsTr("Surahs")
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                    role: "titleSmall"
                    fontWeight: 600
                    fontLetterSpacing: 0
                }
                Flow {
                    Layout.fillWidth: true
                    spacing: 8
                    Repeater {
                        model: view.narrow && view.reader ? view.reader.surahEntries : null
                        delegate: SurahChip {
                            required label
                            required entry
                            onTapped: (entry) => view.surahTapped(entry)
                        }
                    }
                }
            }

            Item {
                visible: view.hasItems
                Layout.fillWidth: true
                Layout.leftMargin: 16
                Layout.rightMargin: 16
                Layout.bottomMargin: 16
                implicitHeight: pill.implicitHeight
                PositionPill {
                    id: pill
                    objectName: "athkaarPosition"
                    GuideTarget.name: "athkaarPosition"
                    anchors.horizontalCenter: parent.horizontalCenter
                    page: view.reader ? view.reader.currentPage : 0
                    text: view.reader ? view.reader.positionText : ""
                    onTapped: view.reader.goToFirst()
                    // Back on the first page the pill takes no keys: they return to the reader.
                    onAwayChanged: if (!away && activeFocus) view.takeKeys()
                }
            }
        }

        // Wide: the surahs panel at the right.
        Rectangle {
            objectName: "athkaarSurahsPanel"
            visible: !view.narrow && view.reader !== null && view.reader.hasSurahs
            Layout.preferredWidth: 260
            Layout.fillHeight: true
            Layout.topMargin: 12
            Layout.rightMargin: 16
            Layout.bottomMargin: 16
            radius: 12
            color: "transparent"
            border.width: 1
            border.color: Qt.alpha(AppTheme.mutedText, 0.2)

            ColumnLayout {
                anchors.fill: parent
                spacing: 0
                AppText {
                    Layout.fillWidth: true
                    padding: 12
                    text: qsTr("Surahs")
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                    role: "titleSmall"
                    fontWeight: 600
                    fontLetterSpacing: 0
                    wrapMode: Text.NoWrap
                }
                Rectangle {
                    Layout.fillWidth: true
                    implicitHeight: 1
                    color: Qt.alpha(AppTheme.mutedText, 0.2)
                }
                ListView {
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    Layout.margins: 8
                    clip: true
                    spacing: 4
                    model: !view.narrow && view.reader ? view.reader.surahEntries : null
                    delegate: SurahChip {
                        required label
                        required entry
                        width: ListView.view.width
                        onTapped: (entry) => view.surahTapped(entry)
                    }
                }
            }
        }
    }

    // A press anywhere on the reader (its card, its pager) gives the pager
    // the keys; the press goes on to what is under it. (A pointer handler
    // here would not see presses that the pager's Flickables take.)
    MouseArea {
        anchors.fill: parent
        z: 1000
        acceptedButtons: Qt.AllButtons
        onPressed: (mouse) => {
            if (!view.takesKeys) view.takeKeys()
            mouse.accepted = false
        }
    }
}
