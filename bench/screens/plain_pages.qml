import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts

// The yardstick of the screen benchmarks: the program's four sections as
// plain Qt Quick Material pages with the same content, all four made at the
// start and shown one at a time (a StackLayout). The names the benchmark looks for (the rail's entries, the section
// area, the duas search, list, count and first card, the surah index) are
// the program's own, so the same steps drive both.
//   athkaar: the morning athkaar, one page of Arabic and translation each
//   read_quran: the 114 surahs, one row each
//   duas: the 12 categories beside a search field and the 72 duas, filtered
//   prayer_times: six rows of prayer times
// Given by the benchmark: athkaarJson and duasJson (the shipped files'
// text) and surahs (a list of { number, name, verses }).
Rectangle {
    id: root
    color: Material.background
    Material.theme: Material.Light

    readonly property var sections: [
        { key: "athkaar", label: "Athkaar", view: "athkaarSectionView" },
        { key: "read_quran", label: "Read Quran", view: "quranScreen" },
        { key: "duas", label: "Duas", view: "duasView" },
        { key: "prayer_times", label: "Prayer Times", view: "salahScreen" }
    ]
    property int section: 0
    readonly property var athkaar: JSON.parse(athkaarJson).athkaar
    readonly property var duasFile: JSON.parse(duasJson)

    RowLayout {
        anchors.fill: parent
        spacing: 0

        Pane {
            Layout.fillHeight: true
            Layout.preferredWidth: 200
            Material.elevation: 2
            padding: 0
            Column {
                width: parent.width
                Repeater {
                    model: root.sections
                    delegate: ItemDelegate {
                        required property var modelData
                        required property int index
                        objectName: "railEntry_" + modelData.key
                        width: parent.width
                        text: modelData.label
                        highlighted: root.section === index
                        onClicked: root.section = index
                    }
                }
            }
        }

        StackLayout {
            objectName: "sectionArea"
            Layout.fillWidth: true
            Layout.fillHeight: true
            currentIndex: root.section
            Repeater {
                model: [athkaarPage, quranPage, duasPage, prayerPage]
                delegate: Loader {
                    required property Component modelData
                    sourceComponent: modelData
                }
            }
        }
    }

    Component {
        id: athkaarPage
        ListView {
            objectName: "athkaarSectionView"
            orientation: ListView.Horizontal
            snapMode: ListView.SnapOneItem
            highlightRangeMode: ListView.StrictlyEnforceRange
            clip: true
            model: root.athkaar
            delegate: Flickable {
                required property var modelData
                width: ListView.view.width
                height: ListView.view.height
                contentHeight: page.implicitHeight + 32
                clip: true
                Column {
                    id: page
                    x: 24
                    y: 16
                    width: parent.width - 48
                    spacing: 16
                    Label {
                        width: parent.width
                        text: modelData.text
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        horizontalAlignment: Text.AlignRight
                        font.family: "Amiri Quran"
                        font.pixelSize: 24
                    }
                    Label {
                        width: parent.width
                        text: modelData.translation || ""
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                    }
                    Label { text: "× " + modelData.repeat }
                }
            }
        }
    }

    Component {
        id: quranPage
        Item {
            objectName: "quranScreen"
            ListView {
                objectName: "surahIndex"
                anchors.fill: parent
                clip: true
                model: surahs
                ScrollBar.vertical: ScrollBar {}
                delegate: Rectangle {
                    required property var modelData
                    width: ListView.view.width
                    height: 64
                    Label { text: modelData.number + "  " + modelData.name }
                    Label {
                        anchors.right: parent.right
                        anchors.rightMargin: 16
                        anchors.verticalCenter: parent.verticalCenter
                        text: modelData.verses + " verses"
                    }
                }
            }
        }
    }

    Component {
        id: duasPage
        RowLayout {
            id: duas
            objectName: "duasView"
            spacing: 0
            property string category: "all"
            readonly property var categories: [{ id: "all", name: "All" }].concat(root.duasFile.categories)
            readonly property var shown: root.duasFile.duas.filter(d =>
                (category === "all" || d.categories.indexOf(category) >= 0)
                && (search.text === "" || (d.title + "\n" + d.transliteration + "\n" + d.translation).toLowerCase()
                    .indexOf(search.text.toLowerCase()) >= 0))

            ListView {
                Layout.preferredWidth: 240
                Layout.fillHeight: true
                clip: true
                model: duas.categories
                delegate: ItemDelegate {
                    required property var modelData
                    width: ListView.view.width
                    text: modelData.name
                    highlighted: duas.category === modelData.id
                    onClicked: duas.category = modelData.id
                }
            }
            ColumnLayout {
                Layout.fillWidth: true
                Layout.fillHeight: true
                TextField {
                    id: search
                    objectName: "duasSearch"
                    Layout.fillWidth: true
                    Layout.margins: 12
                    placeholderText: "Search duas..."
                }
                Label {
                    objectName: "duasCount"
                    Layout.leftMargin: 12
                    text: duas.shown.length + " duas"
                }
                ListView {
                    objectName: "duasList"
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    clip: true
                    spacing: 8
                    model: duas.shown
                    
                    delegate: Rectangle {
                        required property var modelData
                        required property int index
                        objectName: "duaCard_" + index
                        x: 16
                        width: ListView.view.width - 32
                        height: row.implicitHeight + 24
                        radius: 12
                        border.width: 1
                        border.color: Material.dividerColor
                        color: Material.dialogColor
                        RowLayout {
                            id: row
                            anchors.fill: parent
                            anchors.margins: 12
                            spacing: 8
                            Label { text: modelData.id; font.bold: true; Layout.alignment: Qt.AlignTop }
                            Column {
                                Layout.fillWidth: true
                                Label { width: parent.width; text: modelData.title; wrapMode: Text.Wrap; font.bold: true }
                                Label { width: parent.width; text: modelData.source; wrapMode: Text.Wrap; opacity: 0.7 }
                            }
                        }
                    }
                }
            }
        }
    }

    Component {
        id: prayerPage
        Column {
            objectName: "salahScreen"
            padding: 24
            spacing: 8
            Repeater {
                model: ["Fajr", "Sunrise", "Dhuhr", "Asr", "Maghrib", "Isha"]
                delegate: ItemDelegate {
                    required property string modelData
                    required property int index
                    width: 400
                    text: modelData
                    Label {
                        anchors.right: parent.right
                        anchors.rightMargin: 16
                        anchors.verticalCenter: parent.verticalCenter
                        text: (4 + 3 * index) + ":" + (10 + index * 7)
                    }
                }
            }
        }
    }
}
