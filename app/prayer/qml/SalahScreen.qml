pragma ComponentBehavior: Bound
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
    // The keys on arrival: the chosen segment.
    function takeKeys() {
        var segment = segments.itemAt(root.selectedTab)
        if (segment)
            segment.forceActiveFocus()
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        // One outlined bar with a divider; the selected half is tinted and
        // only the bar's outer corners are rounded.
        Item {
            id: selector
            objectName: "salahTabSelector"
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            Layout.topMargin: 8
            Layout.bottomMargin: 8
            // The standard 40 px segment height at a compact density (-2 × 4 px).
            Layout.preferredHeight: 32
            readonly property real half: width / 2

            Item {
                x: root.selectedTab === 0 ? 0 : selector.half
                width: selector.half
                height: selector.height
                clip: true
                Rectangle {
                    x: root.selectedTab === 0 ? 0 : -radius
                    width: parent.width + radius
                    height: parent.height
                    radius: 12
                    color: Qt.rgba(AppTheme.accent.r, AppTheme.accent.g, AppTheme.accent.b, 0.18)
                }
            }
            Rectangle {
                x: Math.round(selector.half)
                width: 1
                height: selector.height
                color: AppTheme.outline
            }
            Rectangle {
                anchors.fill: parent
                radius: 12
                color: "transparent"
                border.width: 1
                border.color: AppTheme.outline
            }
            Row {
                anchors.fill: parent
                Repeater {
                    id: segments
                    model: ListModel {
                        // The icons are named by index below: a role that
                        // names an enum cannot be compiled.
                        ListElement { label: qsTr("Prayer Times") }
                        ListElement { label: qsTr("Qibla") }
                    }
                    delegate: Item {
                        id: segment
                        required property string label
                        required property int index
                        readonly property int icon: index === 0 ? Icons.Schedule : Icons.Explore
                        readonly property bool selected: root.selectedTab === index
                        objectName: "salahTab" + index
                        width: selector.half
                        height: selector.height
                        // Tab reaches each segment; Enter or Space chooses it.
                        activeFocusOnTab: true
                        Accessible.role: Accessible.PageTab
                        Accessible.name: label
                        Accessible.checkable: true
                        Accessible.checked: selected
                        // A screen reader says no state of a tab: the tab
                        // shown is said in its description.
                        Accessible.description: selected ? qsTr("Selected") : ""
                        Accessible.onPressAction: root.selectedTab = index
                        Keys.onPressed: (event) => {
                            if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space) {
                                if (!event.isAutoRepeat) root.selectedTab = segment.index
                                event.accepted = true
                            }
                        }
                        Rectangle {
                            anchors.fill: parent
                            anchors.margins: 2
                            radius: 8
                            color: "transparent"
                            visible: segment.activeFocus && InputMode.keyboard
                            border.width: 2
                            border.color: AppTheme.accent
                        }
                        Row {
                            anchors.centerIn: parent
                            spacing: 8
                            Icon {
                                anchors.verticalCenter: parent.verticalCenter
                                code: segment.icon
                                size: 18
                                color: segment.selected ? AppTheme.accent : AppTheme.onSurface
                            }
                            AppText {
                                anchors.verticalCenter: parent.verticalCenter
                                text: segment.label
                                role: "bodySmall"
                                fontWeight: 600
                                lineHeightMode: Text.FixedHeight
                                lineHeight: 16
                                verticalAlignment: Text.AlignVCenter
                                color: segment.selected ? AppTheme.accent : AppTheme.onSurface
                            }
                        }
                        TapHandler { onTapped: root.selectedTab = segment.index }
                    }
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
