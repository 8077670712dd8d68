import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kaltor.ArabicText
import Kaltor.Shell
import Kaltor.Athkaar

// One dhikr: the Arabic text in the reader's font, the translation, how
// often it is said and, for items said more than once, the counter bar.
GlassCard {
    id: card
    property string text
    property string translation
    property AthkaarCounter counter
    property string fontId: "me_quran"
    property real fontSize: 26
    property bool narrow: false
    property bool current: false
    // Drawn with a focus ring: the reader has the keys on this card.
    property bool ringed: false

    readonly property bool hasBar: counter ? counter.hasCounterBar : false

    padding: 0
    animateEntrance: false

    Rectangle {
        objectName: "cardFocusRing"
        visible: card.ringed
        anchors.fill: parent
        anchors.margins: -3
        z: 10
        radius: 19
        color: "transparent"
        border.width: 2
        border.color: AppTheme.accent
    }

    Flickable {
        id: scroller
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: bar.visible ? bar.top : parent.bottom
        clip: true
        contentWidth: width
        contentHeight: column.y + column.implicitHeight + 16
        boundsBehavior: Flickable.StopAtBounds
        flickableDirection: Flickable.VerticalFlick
        // A thin rounded handle kept clear of the card's rounded corners, with
        // no track: the stock bar is a 16 px grey block at the card's edge.
        ScrollBar.vertical: ScrollBar {
            objectName: "cardScrollBar"
            topPadding: card.radius
            bottomPadding: card.radius
            rightPadding: 3
            background: Item {}
            // The style's states fade this in while the bar is active.
            contentItem: Rectangle {
                implicitWidth: 6
                radius: width / 2
                color: Qt.alpha(AppTheme.mutedText, 0.6)
                opacity: 0
            }
        }

        ColumnLayout {
            id: column
            x: 16
            // Some faces stack marks well above the first line's band; the
            // text keeps room for them above it, and may lend them 8 px of
            // the card's padding.
            y: 16 + Math.max(0, arabicText.firstLineTop - 8) - arabicText.firstLineTop
            width: scroller.width - 32
            spacing: 0

            // Drawn word by word in the chosen face; what it lacks (marks,
            // punctuation) comes from the faces that stand in for it.
            ArabicText {
                id: arabicText
                objectName: "arabicText"
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                Accessible.description: qsTr("Arabic")
                AccessibleExtra.language: "ar"
                Layout.fillWidth: true
                Layout.preferredHeight: implicitHeight
                text: card.text
                font: ArabicFonts.font(card.fontId, card.fontSize)
                fallbackFamilies: ArabicFonts.fallbackFamilies(card.fontId)
                lineHeightFactor: ArabicFonts.defaultLineHeight
                color: AppTheme.onSurface
            }
            Rectangle {
                objectName: "translationBox"
                visible: card.translation.length > 0
                Layout.fillWidth: true
                Layout.topMargin: 16
                implicitHeight: translationText.implicitHeight + 24
                radius: 8
                color: Qt.alpha(AppTheme.onSurface, 0.06)
                AppText {
                    id: translationText
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                    x: 12
                    y: 12
                    width: parent.width - 24
                    text: card.translation
                    wrapMode: Text.WordWrap
                    lineHeightMode: Text.FixedHeight
                    lineHeight: font.pixelSize * 1.5
                    color: AppTheme.mutedText
                }
            }
            AppText {
                objectName: "repeatText"
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                Layout.fillWidth: true
                Layout.topMargin: 12
                text: card.counter ? card.counter.repeatText : ""
                role: "bodySmall"
                lineHeightFactor: 0
                color: AppTheme.mutedText
                wrapMode: Text.NoWrap
            }
        }
    }

    Rectangle {
        id: bar
        objectName: "counterBar"
        GuideTarget.name: card.current ? "athkaarCurrentCard" : ""
        visible: card.hasBar
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: visible ? barRow.implicitHeight + 24 : 0
        radius: 16
        color: AppTheme.counterBar
        // Square the bar's top corners; only the card's bottom corners are round.
        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            height: bar.radius
            color: bar.color
        }
        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            height: 1
            color: AppTheme.counterBarBorder
        }

        RowLayout {
            id: barRow
            anchors.verticalCenter: parent.verticalCenter
            x: card.narrow ? 16 : Math.max(16, (parent.width - width) / 2)
            width: card.narrow ? parent.width - 32 : implicitWidth
            spacing: 0

            AppText {
                objectName: "countText"
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                Accessible.description: qsTr("Count")
                text: card.counter ? card.counter.countText : ""
                role: "titleMedium"
                fontWeight: 700
                fontLetterSpacing: 0
            }
            Item { implicitWidth: 12 }
            Rectangle {
                id: countButton
                objectName: "countButton"
                readonly property bool done: card.counter ? card.counter.done : false
                Layout.fillWidth: card.narrow
                implicitWidth: countRow.implicitWidth + 32
                implicitHeight: 40
                radius: 20
                opacity: done ? 0.6 : 1
                // A filled button: the primary colour with its on-colour.
                color: done ? Qt.alpha(AppTheme.mutedText, 0.15) : AppTheme.primary
                border.width: activeFocus && InputMode.keyboard ? 2 : 0
                border.color: AppTheme.onSurface
                // Tab reaches it while there is something to count; Enter or
                // Space counts. Once done, the keys go on to "Reset".
                // Only the card on screen takes keys: the pager keeps its
                // neighbours built.
                activeFocusOnTab: true
                enabled: card.current
                onDoneChanged: if (done && activeFocus) keysToReset.start()
                // After the frame that shows "Reset".
                Timer { id: keysToReset; interval: 0; onTriggered: resetButton.forceActiveFocus() }
                Keys.onPressed: (event) => {
                    if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space) {
                        if (!event.isAutoRepeat && !countButton.done) card.counter.increment()
                        event.accepted = true
                    }
                }
                Accessible.role: Accessible.Button
                Accessible.name: countLabel.text
                Accessible.onPressAction: if (!countButton.done) card.counter.increment()
                Row {
                    id: countRow
                    anchors.centerIn: parent
                    spacing: 8
                    Icon {
                        anchors.verticalCenter: parent.verticalCenter
                        code: countButton.done ? Icons.TaskAlt : Icons.Add
                        size: 20
                        color: countButton.done ? AppTheme.mutedText : AppTheme.onPrimary
                    }
                    AppText {
                        id: countLabel
                        objectName: "countLabel"
                        anchors.verticalCenter: parent.verticalCenter
                        text: countButton.done ? qsTr("Done") : qsTr("Tap to count")
                        role: "labelLarge"
                        color: countButton.done ? AppTheme.mutedText : AppTheme.onPrimary
                    }
                }
                TapHandler {
                    enabled: !countButton.done
                    onTapped: card.counter.increment()
                }
            }
            Item {
                visible: countButton.done
                implicitWidth: 8
            }
            Rectangle {
                id: resetButton
                objectName: "resetButton"
                visible: countButton.done
                implicitWidth: 40
                implicitHeight: 40
                radius: 20
                color: AppTheme.primary
                border.width: activeFocus && InputMode.keyboard ? 2 : 0
                border.color: AppTheme.onSurface
                activeFocusOnTab: true
                enabled: card.current
                // After a reset the keys go back to counting.
                function reset() {
                    const hadKeys = activeFocus
                    card.counter.reset()
                    if (hadKeys) countButton.forceActiveFocus()
                }
                Keys.onPressed: (event) => {
                    if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space) {
                        if (!event.isAutoRepeat) resetButton.reset()
                        event.accepted = true
                    }
                }
                Accessible.onPressAction: resetButton.reset()
                Icon {
                    objectName: "resetIcon"
                    anchors.centerIn: parent
                    code: Icons.Refresh
                    size: 20
                    color: AppTheme.onPrimary
                }
                HoverHandler { id: resetHover }
                ToolTip.visible: resetHover.hovered || (activeFocus && InputMode.keyboard)
                ToolTip.text: qsTr("Reset")
                Accessible.role: Accessible.Button
                Accessible.name: ToolTip.text
                TapHandler { onTapped: resetButton.reset() }
            }
        }
    }
}
