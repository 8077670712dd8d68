pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Kaltor.Shell
import Kaltor.Duas

// One dua as a card that opens and closes with a tap: number, title and
// source; open, also the Arabic text, transliteration and translation. From a
// window width of 800 the body sets the Arabic beside the translation and a
// closed card shows its action chips in the header. The body exists only
// while the card is open (and closing). Not a focus scope: Tab reaches the
// card itself and then its chips, never a chip it last left.
Item {
    id: card
    property double duaId: 0
    property string title
    property string arabic
    property string transliteration
    property string translation
    property string source
    // The collection whose detail shows this card; "" in the duas list.
    property string collectionId: ""
    property bool expanded: false
    // Whether the card comes in with the entrance when it is made; true
    // while it does.
    property bool entrance: true
    readonly property bool entering: glass.entering

    signal saveRequested()
    signal removeRequested()

    readonly property bool wide: (Window.width > 0 ? Window.width : width) >= 800
    readonly property bool inCollection: collectionId !== ""
    readonly property bool sideBySide: wide && arabic !== "" && translation !== ""

    // The user opens or closes the card: a screen reader says which, and
    // reads what opened.
    function toggle() {
        expanded = !expanded
        if (expanded)
            Announcer.sayAll([qsTr("Expanded"), card.arabic, card.transliteration, card.translation])
        else
            Announcer.say(qsTr("Collapsed"))
    }
    // Plays the card's entrance again (a list reusing it for another dua),
    // or shows it in place at once.
    function enter() { glass.enter() }
    function showAtOnce() { glass.showAtOnce() }
    function copy() {
        DuaCardActions.copy(arabic, transliteration, translation, source)
        SnackBar.show(qsTr("Copied to clipboard"), SnackBar.Neutral, 1000, true)
    }

    implicitHeight: glass.height
    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: title
    Accessible.description: source
    AccessibleExtra.expandable: true
    AccessibleExtra.expanded: expanded
    Accessible.onPressAction: toggle()
    Keys.onPressed: (event) => {
        if (event.isAutoRepeat) return
        if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space) {
            card.toggle()
            event.accepted = true
        }
    }


    GlassCard {
        id: glass
        width: card.width
        height: column.implicitHeight + 2 * padding
        padding: card.wide ? 16 : 12
        animateEntrance: card.entrance

        MouseArea {
            objectName: "cardTapArea"
            width: column.width
            height: column.implicitHeight
            cursorShape: Qt.PointingHandCursor
            onClicked: card.toggle()
        }
        Rectangle {
            anchors.fill: parent
            anchors.margins: -4
            radius: 8
            color: "transparent"
            border.width: card.activeFocus ? 2 : 0
            border.color: AppTheme.selection
        }

        Column {
            id: column
            width: glass.width - 2 * glass.padding

            RowLayout {
                id: header
                width: parent.width
                spacing: 0

                // A plain rectangle: its gradient runs left to right.
                Rectangle {
                    Layout.alignment: Qt.AlignTop
                    Layout.preferredWidth: 32
                    Layout.preferredHeight: 32
                    radius: 8
                    gradient: Gradient {
                        orientation: Gradient.Horizontal
                        GradientStop { position: 0; color: AppTheme.gradientStart }
                        GradientStop { position: 0.5; color: AppTheme.gradientMiddle }
                        GradientStop { position: 1; color: AppTheme.gradientEnd }
                    }
                    AppText {
                        anchors.centerIn: parent
                        objectName: "duaNumber"
                        text: String(card.duaId)
                        role: "titleLarge"
                        fontSize: 13
                        fontWeight: 600
                        color: AppTheme.onGradient
                    }
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    Layout.leftMargin: 8
                    spacing: 4
                    AppText {
                        Layout.fillWidth: true
                        objectName: "duaTitle"
                        text: card.title
                        wrapMode: Text.Wrap
                        role: "titleSmall"
                        fontWeight: 600
                    }
                    AppText {
                        Layout.fillWidth: true
                        visible: card.source !== ""
                        text: card.source
                        wrapMode: Text.Wrap
                        role: "bodySmall"
                        lineHeightFactor: 0
                        color: AppTheme.mutedText
                    }
                }
                DuaActionChips {
                    objectName: "headerChips"
                    Layout.alignment: Qt.AlignVCenter
                    visible: card.wide && !card.expanded
                    inCollection: card.inCollection
                    target: card.title
                    onSaveClicked: card.saveRequested()
                    onRemoveClicked: card.removeRequested()
                    onCopyClicked: card.copy()
                }
                Icon {
                    Layout.alignment: Qt.AlignVCenter
                    Layout.leftMargin: 4
                    code: Icons.ExpandMore
                    size: 24
                    color: AppTheme.mutedText
                    rotation: card.expanded ? 180 : 0
                    Behavior on rotation { NumberAnimation { duration: 200 } }
                }
            }

            // The body: made when the card opens and dropped once it has
            // closed, so a closed card lays out only its header.
            Item {
                id: bodyBox
                objectName: "cardBody"
                readonly property Item body: bodyMaker.count > 0 ? bodyMaker.itemAt(0) : null
                // (The body's height follows its implicit height; `height`,
                // unlike `implicitHeight`, is final, so this compiles.)
                width: parent.width
                height: card.expanded && body ? body.height + 12 : 0
                opacity: card.expanded ? 1 : 0
                visible: height > 0
                clip: true
                Behavior on height {
                    NumberAnimation { duration: 200; easing.type: Easing.BezierSpline; easing.bezierCurve: [0, 0, 0.58, 1, 1, 1] }
                }
                Behavior on opacity { NumberAnimation { duration: 200 } }

                // Kept while the closing animation runs. (A Repeater of one,
                // not a Loader: the Loader of Qt 6.4 cannot make a component
                // bound to this file.)
                Repeater {
                    id: bodyMaker
                    model: card.expanded || bodyBox.height > 0 ? 1 : 0
                    delegate: bodyComponent
                }
            }
        }
    }

    Component {
        id: bodyComponent
        ColumnLayout {
            y: 12
            width: bodyBox.width
            spacing: 8

            RowLayout {
                objectName: "sideBySide"
                visible: card.sideBySide
                Layout.fillWidth: true
                spacing: 8
                DuaTextBox {
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    Layout.alignment: Qt.AlignTop
                    kind: "arabic"
                    text: card.arabic
                    tint: AppTheme.onSurface
                    active: card.sideBySide
                }
                DuaTextBox {
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    Layout.alignment: Qt.AlignTop
                    kind: "translation"
                    text: card.translation
                    tint: AppTheme.onSurface
                    active: card.sideBySide
                }
            }
            DuaTextBox {
                objectName: "arabicBox"
                Layout.fillWidth: true
                kind: "arabic"
                text: card.arabic
                tint: AppTheme.onSurface
                active: !card.sideBySide && card.arabic !== ""
            }
            DuaTextBox {
                objectName: "transliterationBox"
                Layout.fillWidth: true
                kind: "transliteration"
                text: card.transliteration
                tint: AppTheme.mutedText
                boxTint: AppTheme.onSurface
                active: card.transliteration !== ""
            }
            DuaTextBox {
                objectName: "translationBox"
                Layout.fillWidth: true
                kind: "translation"
                text: card.translation
                tint: AppTheme.onSurface
                active: !card.sideBySide && card.translation !== ""
            }
            DuaActionChips {
                objectName: "bodyChips"
                Layout.alignment: Qt.AlignRight
                inCollection: card.inCollection
                target: card.title
                onSaveClicked: card.saveRequested()
                onRemoveClicked: card.removeRequested()
                onCopyClicked: card.copy()
            }
        }
    }
}
