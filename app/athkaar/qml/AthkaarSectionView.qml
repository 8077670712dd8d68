pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Kaltor.Shell
import Kaltor.Athkaar

// The athkaar section of the home screen: a bar of category chips above the
// reader of the chosen category. With no content at all it shows the empty
// view for the morning category.
FocusScope {
    id: root
    objectName: "athkaarSectionView"
    signal openSurahRequested(string request)

    readonly property bool narrow: Breakpoints.isNarrow(Window.width > 0 ? Window.width : width)
    readonly property alias section: section
    readonly property alias readerView: readerView
    // The keys on arrival: the reader.
    function takeKeys() { readerView.takeKeys() }

    AthkaarSection {
        id: section
        onOpenSurahRequested: (request) => root.openSurahRequested(request)
    }

    // What the athkaar guide may do here.
    GuideHooks {
        section: GuideHooks.Athkaar
        guideData: section.guideData
        onPagerTo: (index) => section.reader.animateToItem(index)
    }

    EmptySectionView {
        anchors.fill: parent
        visible: !section.hasContent
        type: AthkaarType.Morning
    }

    ColumnLayout {
        anchors.fill: parent
        visible: section.hasContent
        spacing: 0

        Flickable {
            id: chipBar
            objectName: "athkaarSubTypeBar"
            GuideTarget.name: "athkaarSubTypeBar"
            Layout.fillWidth: true
            implicitHeight: chipRow.implicitHeight + 16
            contentWidth: chipRow.implicitWidth + 32
            contentHeight: height
            flickableDirection: Flickable.HorizontalFlick
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            // Keeps the chip that has the keyboard focus in view.
            function reveal(chip: Item) {
                const left = chip.x + chipRow.x
                if (left < contentX)
                    contentX = Math.max(0, left - 16)
                else if (left + chip.width > contentX + width)
                    contentX = Math.min(contentWidth - width, left + chip.width - width + 16)
            }
            Row {
                id: chipRow
                x: 16
                y: 8
                spacing: 8
                Repeater {
                    model: section.categories
                    delegate: AthkaarCategoryChip {
                        id: chip
                        required property string key
                        required type
                        required label
                        required iconCode
                        objectName: "chip_" + key
                        chosen: section.selected === type
                        onTapped: {
                            section.select(type)
                            readerView.takeKeys()
                        }
                        onKeyChosen: section.select(type)
                        onActiveFocusChanged: if (activeFocus) chipBar.reveal(chip)
                    }
                }
            }
        }

        AthkaarReaderView {
            id: readerView
            Layout.fillWidth: true
            Layout.fillHeight: true
            focus: true
            reader: section.reader
            narrow: root.narrow
            onSurahTapped: (entry) => section.openSurah(entry)
        }
    }
}
