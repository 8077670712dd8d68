import QtQuick
import QtQuick.Controls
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
    // What a screen reader reads of the step: its place, title and text.
    property string spokenStep
    readonly property alias nextButton: nextButton
    signal next()
    signal back()
    signal skip()

    readonly property color background: AppTheme.guideCard
    readonly property color titleColor: AppTheme.onSurface
    readonly property color mutedColor: AppTheme.mutedText
    readonly property color accentColor: AppTheme.accent

    implicitHeight: column.implicitHeight + 40

    // The soft shadow is drawn beside the face, a little below it.
    SoftShadow {
        x: 0
        y: 4
        width: card.width
        height: card.height
        glowRadius: 8
        cornerRadius: 16 + glowRadius
        color: AppTheme.guideCardShadow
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

        // Read as one text with the step's place: a guide's dialog reads
        // only texts of three words or more, and "Browse Categories" has two.
        Column {
            objectName: "tutorialText"
            width: parent.width
            spacing: column.spacing
            Accessible.role: Accessible.StaticText
            Accessible.name: card.spokenStep
            AppText {
                objectName: "tutorialTitle"
                Accessible.ignored: true
                width: parent.width
                text: card.title
                wrapMode: Text.Wrap
                role: "titleMedium"
                fontWeight: 700
                fontLetterSpacing: 0
                color: card.titleColor
            }
            AppText {
                objectName: "tutorialDescription"
                Accessible.ignored: true
                width: parent.width
                text: card.description
                wrapMode: Text.Wrap
                lineHeightFactor: 0
                lineHeight: 1.5
                color: card.mutedColor
            }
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
                inactiveColor: Qt.alpha(card.mutedColor, 0.3)
            }
            Row {
                id: buttons
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                spacing: 4
                TextButtonLabel {
                    objectName: "tutorialSkip"
                    text: qsTr("Skip")
                    color: card.mutedColor
                    onClicked: card.skip()
                }
                TextButtonLabel {
                    objectName: "tutorialBack"
                    visible: card.hasBack
                    text: qsTr("Back")
                    color: card.accentColor
                    onClicked: card.back()
                }
                FilledButton {
                    id: nextButton
                    objectName: "tutorialNext"
                    text: card.index < card.count - 1 ? qsTr("Next") : qsTr("Done")
                    fillColor: AppTheme.primary
                    labelColor: AppTheme.onPrimary
                    focusPolicy: Qt.TabFocus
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
        focusPolicy: Qt.TabFocus
        Keys.onReturnPressed: clicked()
        Keys.onEnterPressed: clicked()
        hoverEnabled: true
        implicitHeight: 40
        implicitWidth: implicitContentWidth + 24
        contentItem: AppText {
            text: tb.text
            role: "labelLarge"
            color: tb.color
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            wrapMode: Text.NoWrap
        }
        background: Rectangle {
            radius: 20
            color: Qt.alpha(tb.color, tb.down ? 0.16 : tb.hovered ? 0.08 : 0)
            border.width: tb.visualFocus ? 2 : 0
            border.color: tb.color
        }
    }
}
