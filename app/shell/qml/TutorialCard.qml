import QtQuick
import QtQuick.Controls
import Qt5Compat.GraphicalEffects
import Kaltor.Shell

// The guide card: the step's title and text, the step dots, "Skip", "Back"
// (not on the first step) and "Next", or "Done" on the last step.
Item {
    id: card
    property string title
    property string description
    property int index: 0
    property int count: 0
    property bool hasBack: index > 0
    signal next()
    signal back()
    signal skip()

    readonly property bool dark: AppTheme.dark
    readonly property color background: dark ? "#1E1E2E" : "white"
    readonly property color titleColor: dark ? "#E1E1E1" : "#212121"
    readonly property color mutedColor: dark ? "#C4C4C4" : "#757575"
    readonly property color accentColor: dark ? "#64B5F6" : "#2196F3"

    implicitHeight: column.implicitHeight + 40

    // The soft shadow is drawn beside the face, so the face shows even where
    // shader effects are not available.
    DropShadow {
        anchors.fill: face
        source: face
        radius: 16
        samples: 33
        verticalOffset: 4
        color: Qt.rgba(0, 0, 0, 0.25)
    }
    Rectangle {
        id: face
        anchors.fill: parent
        radius: 16
        color: card.background
    }

    Column {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 20
        spacing: 12

        Text {
            objectName: "tutorialTitle"
            width: parent.width
            text: card.title
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.family: AppTheme.titleMedium.family
            font.pixelSize: AppTheme.titleMedium.pixelSize
            font.weight: 700
            color: card.titleColor
        }
        Text {
            objectName: "tutorialDescription"
            width: parent.width
            text: card.description
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: AppTheme.bodyMedium
            lineHeight: 1.5
            color: card.mutedColor
        }
        Item {
            width: parent.width
            height: buttons.implicitHeight
            TutorialStepDots {
                id: dots
                objectName: "tutorialDots"
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, Math.max(0, parent.width - buttons.implicitWidth - 8))
                index: card.index
                count: card.count
                activeColor: card.accentColor
                inactiveColor: Qt.rgba(card.mutedColor.r, card.mutedColor.g, card.mutedColor.b, 0.3)
            }
            Row {
                id: buttons
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                spacing: 4
                TextButtonLabel {
                    objectName: "tutorialSkip"
                    text: "Skip"
                    color: card.mutedColor
                    onClicked: card.skip()
                }
                TextButtonLabel {
                    objectName: "tutorialBack"
                    visible: card.hasBack
                    text: "Back"
                    color: card.accentColor
                    onClicked: card.back()
                }
                FilledButton {
                    objectName: "tutorialNext"
                    text: card.index < card.count - 1 ? "Next" : "Done"
                    fillColor: card.accentColor
                    labelColor: "white"
                    focusPolicy: Qt.NoFocus
                    leftPadding: 20
                    rightPadding: 20
                    onClicked: card.next()
                }
            }
        }
    }

    component TextButtonLabel: AbstractButton {
        id: tb
        property color color
        focusPolicy: Qt.NoFocus
        hoverEnabled: true
        implicitHeight: 40
        implicitWidth: label.implicitWidth + 24
        contentItem: Text {
            id: label
            text: tb.text
            textFormat: Text.PlainText
            font: AppTheme.textStyle(500, 14, 0.1)
            color: tb.color
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
        background: Rectangle {
            radius: 20
            color: tb.color
            opacity: tb.down ? 0.16 : tb.hovered ? 0.08 : 0
        }
    }
}
