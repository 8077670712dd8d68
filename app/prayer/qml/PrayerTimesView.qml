pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kaltor.Shell
import Kaltor.Prayer

// The "Prayer Times" tab: loading, error or the day's times with the
// countdown, the forbidden-window warning and the forbidden-times card. A day
// without times keeps the header, so the madhab can still be changed.
Item {
    id: view
    property bool isActive: false
    readonly property bool dark: AppTheme.dark
    property real pulse: 0
    property real entrance: 0
    property alias controller: ctl

    // Keeps the control that has the keys in view (the list below the fold).
    function reveal(item: Item) {
        var inside = false
        for (var it = item; it && !inside; it = it.parent)
            inside = it === blocks
        if (!inside)
            return
        var top = item.mapToItem(blocks, 0, 0).y + blocks.y
        var bottom = top + item.height
        if (top < page.contentY)
            page.contentY = Math.max(0, top - 8)
        else if (bottom > page.contentY + page.height)
            page.contentY = Math.min(page.contentHeight - page.height, bottom - page.height + 8)
    }
    Connections {
        target: view.Window.window
        enabled: view.visible
        function onActiveFocusItemChanged() { view.reveal(view.Window.activeFocusItem) }
    }

    PrayerTimesController {
        id: ctl
        active: view.isActive
        onLocationDialogRequested: (icon, message) => locationDialog.ask(icon, message)
        onPageLoaded: { entranceAnimation.stop(); view.entrance = 0; entranceAnimation.start() }
    }

    // The glow of the countdown ring and of the next prayer's dot: only while
    // the day's times are on screen. It breathes over two seconds; fifteen
    // steps a second look as smooth on so faint a glow and let the window
    // render a quarter as often as at the display's rate.
    Timer {
        objectName: "prayerGlowTimer"
        interval: 66
        repeat: true
        running: view.isActive && view.visible && page.visible && ctl.hasTimes
        onTriggered: view.pulse = (Date.now() % 2000) / 2000
    }
    NumberAnimation { id: entranceAnimation; target: view; property: "entrance"; from: 0; to: 1; duration: 1200 }

    LocationAccessDialog {
        id: locationDialog
        parent: Overlay.overlay
        onAnswered: allow => ctl.answerLocationDialog(allow)
    }

    // Loading
    Column {
        objectName: "prayerLoading"
        visible: ctl.loading
        anchors.centerIn: parent
        spacing: 16
        BusyIndicator { anchors.horizontalCenter: parent.horizontalCenter; running: parent.visible }
        AppText {
            text: qsTr("Loading prayer times…")
            role: "headlineSmall"
            fontSize: 14
            color: AppTheme.mutedText
        }
    }

    // Error: the location could not be had
    ColumnLayout {
        objectName: "prayerError"
        visible: !ctl.loading && ctl.errorText !== "" && !ctl.calculationFailed
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 480)
        spacing: 16
        Icon {
            Layout.alignment: Qt.AlignHCenter
            code: Icons.Mosque
            size: 64
            color: AppTheme.errorStateIcon
            opacity: 0.6
        }
        AppText {
            objectName: "prayerErrorText"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: ctl.errorText
            role: "headlineSmall"
            fontSize: 16
        }
        FilledButton {
            objectName: "prayerRetry"
            Layout.alignment: Qt.AlignHCenter
            iconCode: Icons.Refresh
            text: qsTr("Retry")
            onClicked: ctl.loadPrayerTimes()
        }
    }

    // Loaded
    Flickable {
        id: page
        objectName: "prayerPage"
        visible: !ctl.loading && (ctl.calculationFailed || (ctl.errorText === "" && ctl.hasTimes))
        anchors.fill: parent
        contentHeight: blocks.implicitHeight + 32
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}
        // The keys of the controls in it scroll it too.
        Keys.onPressed: (event) => {
            const line = 48
            const pageStep = Math.max(line, page.height - line)
            const bottom = Math.max(0, page.contentHeight - page.height)
            let y = page.contentY
            switch (event.key) {
            case Qt.Key_Down: y += line; break
            case Qt.Key_Up: y -= line; break
            case Qt.Key_PageDown: y += pageStep; break
            case Qt.Key_PageUp: y -= pageStep; break
            case Qt.Key_Home: y = 0; break
            case Qt.Key_End: y = bottom; break
            default: return
            }
            page.cancelFlick()
            page.contentY = Math.max(0, Math.min(bottom, y))
            event.accepted = true
        }

        ColumnLayout {
            id: blocks
            x: 16
            y: 16
            width: page.width - 32
            spacing: 0

            // Block 0: header
            ColumnLayout {
                id: header
                Layout.fillWidth: true
                spacing: 0
                readonly property real t: PrayerStyle.staggeredEntrance(view.entrance, 0, false)
                opacity: t
                transform: Translate { y: (1 - header.t) * 24 }
                AppText {
                    text: qsTr("Today's prayer times")
                    role: "titleMedium"
                    fontWeight: 600
                    fontLetterSpacing: 0
                }
                AppText {
                    Layout.topMargin: 12
                    text: qsTr("Based on your location · Muslim World League")
                    role: "headlineSmall"
                    fontSize: 12
                    color: AppTheme.mutedText
                }
                Item {
                    id: madhabChoice
                    objectName: "madhabChoice"
                    Layout.topMargin: 8
                    implicitWidth: madhabRow.implicitWidth
                    implicitHeight: madhabRow.implicitHeight + 8
                    // Tab reaches the rule; Enter or Space opens its dialog.
                    activeFocusOnTab: true
                    Accessible.role: Accessible.Button
                    Accessible.name: qsTr("Prayer times rule (Asr): %1").arg(ctl.madhabLabel)
                    Accessible.onPressAction: madhabDialog.open()
                    Keys.onPressed: (event) => {
                        if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space) {
                            if (!event.isAutoRepeat) madhabDialog.open()
                            event.accepted = true
                        }
                    }
                    Rectangle {
                        anchors.fill: parent
                        anchors.margins: -2
                        radius: 6
                        color: "transparent"
                        visible: madhabChoice.activeFocus && InputMode.keyboard
                        border.width: 2
                        border.color: AppTheme.primary
                    }
                    Row {
                        id: madhabRow
                        objectName: "madhabRow"
                        y: 4
                        AppText {
                            anchors.verticalCenter: parent.verticalCenter
                            text: qsTr("Rule (Asr): ")
                            role: "headlineSmall"
                            fontSize: 12
                            color: AppTheme.mutedText
                        }
                        AppText {
                            objectName: "madhabLabel"
                            anchors.verticalCenter: parent.verticalCenter
                            text: ctl.madhabLabel
                            role: "labelMedium"
                            fontWeight: 600
                            fontLetterSpacing: 0
                            color: AppTheme.primary
                            rightPadding: 4
                        }
                        Icon { code: Icons.ArrowDropDown; size: 20; color: AppTheme.primary }
                    }
                    TapHandler { onTapped: madhabDialog.open() }
                }
            }

            // No times today at this place
            ColumnLayout {
                id: noTimes
                objectName: "prayerNoTimes"
                Layout.topMargin: 48
                Layout.fillWidth: true
                visible: ctl.calculationFailed
                spacing: 16
                readonly property real t: PrayerStyle.staggeredEntrance(view.entrance, 1, false)
                opacity: t
                transform: Translate { y: (1 - noTimes.t) * 24 }
                Icon {
                    Layout.alignment: Qt.AlignHCenter
                    code: Icons.Schedule
                    size: 64
                    color: AppTheme.errorStateIcon
                    opacity: 0.6
                }
                AppText {
                    objectName: "prayerNoTimesText"
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: ctl.errorText
                    role: "headlineSmall"
                    fontSize: 16
                }
            }

            // Countdown
            Item {
                id: countdownBlock
                objectName: "countdownBlock"
                Layout.topMargin: 24
                Layout.fillWidth: true
                visible: ctl.hasNextPrayer
                // A stop of the Tab order, read as one text.
                activeFocusOnTab: ctl.countdownVisible
                Accessible.role: Accessible.StaticText
                Accessible.name: ctl.countdownVisible ? qsTr("%1 until %2. %3 at %4").arg(ctl.countdownText).arg(ctl.nextPrayerLabel)
                                                        .arg(ctl.nextPrayerLabel).arg(ctl.nextPrayerTimeText) : ""
                Rectangle {
                    anchors.fill: parent
                    anchors.margins: -2
                    radius: 12
                    color: "transparent"
                    border.width: 2
                    border.color: AppTheme.accent
                    visible: countdownBlock.activeFocus && InputMode.keyboard
                }
                readonly property real t: PrayerStyle.staggeredEntrance(view.entrance, 1, true)
                implicitHeight: ctl.countdownVisible ? 200 + 12 + atText.implicitHeight : 0
                opacity: Math.max(0, Math.min(1, t))
                scale: 0.85 + 0.15 * t
                Item {
                    visible: ctl.countdownVisible
                    width: 200
                    height: 200
                    anchors.horizontalCenter: parent.horizontalCenter
                    // Painted once per change of the progress (every second);
                    // the glow pulses as the opacity of its own layer.
                    CountdownRingPainter {
                        anchors.fill: parent
                        part: CountdownRingPainter.Track
                        trackColor: AppTheme.accentSoft
                        markColor: AppTheme.inactiveIndicator
                    }
                    CountdownRingPainter {
                        id: ringGlow
                        objectName: "countdownGlow"
                        anchors.fill: parent
                        part: CountdownRingPainter.Glow
                        progress: ctl.countdownProgress
                        accentColor: PrayerStyle.prayerColor(ctl.countdownPrayerName)
                        opacity: ringGlow.glowOpacity(view.pulse)
                    }
                    CountdownRingPainter {
                        objectName: "countdownArc"
                        anchors.fill: parent
                        part: CountdownRingPainter.Arc
                        progress: ctl.countdownProgress
                        accentColor: PrayerStyle.prayerColor(ctl.countdownPrayerName)
                    }
                    Column {
                        anchors.centerIn: parent
                        spacing: 0
                        Icon {
                            anchors.horizontalCenter: parent.horizontalCenter
                            code: PrayerStyle.prayerIcon(ctl.countdownPrayerName)
                            size: 28
                            color: PrayerStyle.prayerColor(ctl.countdownPrayerName)
                        }
                        AppText {
                            objectName: "countdownText"
                            anchors.horizontalCenter: parent.horizontalCenter
                            topPadding: 8
                            text: ctl.countdownText
                            role: "headlineMedium"
                            fontWeight: 700
                            fontLetterSpacing: 2
                        }
                        AppText {
                            anchors.horizontalCenter: parent.horizontalCenter
                            topPadding: 4
                            text: qsTr("until %1").arg(ctl.nextPrayerLabel)
                            role: "headlineSmall"
                            fontSize: 12
                            color: AppTheme.mutedText
                        }
                    }
                }
                AppText {
                    id: atText
                    visible: ctl.countdownVisible
                    y: 212
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: qsTr("%1 at %2").arg(ctl.nextPrayerLabel).arg(ctl.nextPrayerTimeText)
                    role: "headlineSmall"
                    fontSize: 14
                    color: AppTheme.mutedText
                }
            }

            ForbiddenWindowCard {
                id: warning
                Layout.topMargin: 24
                Layout.fillWidth: true
                visible: ctl.forbiddenActive
                readonly property real t: PrayerStyle.staggeredEntrance(view.entrance, ctl.hasNextPrayer ? 2 : 1, false)
                opacity: t
                transform: Translate { y: (1 - warning.t) * 24 }
                label: ctl.forbiddenLabel
                remainingText: ctl.forbiddenRemainingText
                endText: ctl.forbiddenEndText
            }

            // Day list
            Rectangle {
                id: dayList
                objectName: "dayList"
                readonly property int index: (ctl.hasNextPrayer ? 2 : 1) + (ctl.forbiddenActive ? 1 : 0)
                readonly property real t: PrayerStyle.staggeredEntrance(view.entrance, index, false)
                Layout.topMargin: ctl.forbiddenActive ? 16 : 24
                Layout.fillWidth: true
                visible: ctl.hasTimes
                implicitHeight: dayColumn.implicitHeight + 16
                radius: 12
                color: AppTheme.cardColor
                border.width: view.dark ? 0 : 1
                border.color: AppTheme.cardBorder
                opacity: t
                transform: Translate { y: (1 - dayList.t) * 24 }
                Column {
                    id: dayColumn
                    y: 8
                    width: parent.width
                    Repeater {
                        model: ctl.rows
                        delegate: PrayerRow {
                            width: dayColumn.width
                            pulse: view.pulse
                        }
                    }
                }
            }

            // Forbidden times
            ColumnLayout {
                id: forbiddenSection
                readonly property real t: PrayerStyle.staggeredEntrance(view.entrance, dayList.index + 1, false)
                Layout.topMargin: 24
                Layout.fillWidth: true
                visible: ctl.hasTimes
                spacing: 8
                opacity: t
                transform: Translate { y: (1 - forbiddenSection.t) * 24 }
                AppText {
                    Layout.fillWidth: true
                    wrapMode: Text.Wrap
                    text: qsTr("When prayer is not allowed (Sunrise, Summit, Sunset)")
                    role: "titleSmall"
                    fontWeight: 600
                    fontLetterSpacing: 0
                    color: AppTheme.mutedText
                }
                Rectangle {
                    Layout.fillWidth: true
                    implicitHeight: tiles.implicitHeight + 16
                    radius: 12
                    color: AppTheme.cardColor
                    border.width: view.dark ? 0 : 1
                    border.color: AppTheme.cardBorder
                    Column {
                        id: tiles
                        y: 8
                        width: parent.width
                        Repeater {
                            model: ctl.forbiddenTimes
                            delegate: ForbiddenTimeTile {
                                width: tiles.width
                            }
                        }
                    }
                }
            }
        }
    }

    AppDialog {
        id: madhabDialog
        objectName: "madhabDialog"
        width: Math.min(view.width - 48, 400)
        title: qsTr("Prayer times rule (Asr)")
        property string chosen: ""
        onAboutToShow: chosen = ""
        onClosed: ctl.chooseMadhab(chosen)
        contentItem: ColumnLayout {
            spacing: 0
            AppText {
                Layout.fillWidth: true
                Layout.bottomMargin: 16
                wrapMode: Text.Wrap
                text: qsTr("Choose the madhab for calculating Asr time.")
                role: "headlineSmall"
                fontSize: 14
                color: AppTheme.mutedText
            }
            Repeater {
                model: ListModel {
                    ListElement { key: "hanafi"; title: qsTr("Hanafi"); subtitle: qsTr("Later Asr time") }
                    ListElement { key: "shafi"; title: qsTr("Shafi"); subtitle: qsTr("Earlier Asr time") }
                }
                // The rule in use has the keys when the dialog opens: Tab
                // from the dialog itself would reach no option. The arrow
                // keys go between the options without choosing.
                delegate: MadhabOption {
                    required property int index
                    Layout.fillWidth: true
                    selected: ctl.madhab === key
                    focus: selected
                    onChosenRequested: { madhabDialog.chosen = key; madhabDialog.close() }
                    onStepRequested: (step) => {
                        // (A list property is no iterable for for...of in Qt 6.4.)
                        const options = []
                        const children = parent.children
                        for (let i = 0; i < children.length; ++i) {
                            const option = children[i] as MadhabOption
                            if (option)
                                options.push(option)
                        }
                        const other = options[index + step] as MadhabOption
                        if (other)
                            other.forceActiveFocus(Qt.TabFocusReason)
                    }
                }
            }
        }
    }
}
