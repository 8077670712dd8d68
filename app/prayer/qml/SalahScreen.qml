import QtQuick
import QtQuick.Layouts
import Kaltor.Shell
import Kaltor.Prayer

// The Prayer Times section: a two-segment selector over the prayer times view
// and the qibla finder, which both live for the whole life of the screen.
Item {
    id: root
    objectName: "salahScreen"
    // 0: Prayer Times, 1: Qibla. Not stored; a new screen starts on Prayer Times.
    property int selectedTab: 0

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Row {
            id: selector
            objectName: "salahTabSelector"
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            Layout.topMargin: 8
            Layout.bottomMargin: 8
            Layout.preferredHeight: 40
            readonly property var segments: [
                { label: "Prayer Times", icon: "mosque" },
                { label: "Qibla", icon: "explore" }
            ]
            Repeater {
                model: selector.segments
                delegate: Rectangle {
                    id: segment
                    required property var modelData
                    required property int index
                    readonly property bool selected: root.selectedTab === index
                    objectName: "salahTab" + index
                    width: selector.width / 2
                    height: selector.height
                    radius: 12
                    color: selected ? Qt.rgba(AppTheme.accent.r, AppTheme.accent.g, AppTheme.accent.b, 0.18) : "transparent"
                    border.width: 1
                    border.color: AppTheme.outline
                    Row {
                        anchors.centerIn: parent
                        spacing: 6
                        Icon {
                            anchors.verticalCenter: parent.verticalCenter
                            name: segment.modelData.icon
                            size: 18
                            color: segment.selected ? AppTheme.accent : AppTheme.onSurface
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: segment.modelData.label
                            textFormat: Text.PlainText
                            font: AppTheme.textStyle(600, 12, 0.4)
                            lineHeight: 1.33
                            color: segment.selected ? AppTheme.accent : AppTheme.onSurface
                        }
                    }
                    TapHandler { onTapped: root.selectedTab = segment.index }
                }
            }
        }

        StackLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            currentIndex: root.selectedTab
            clip: true
            PrayerTimesView { objectName: "prayerTimesView"; isActive: root.selectedTab === 0 }
            QiblaFinderView { objectName: "qiblaFinderView"; isActive: root.selectedTab === 1 }
        }
    }
}
