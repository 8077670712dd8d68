import QtQuick
import QtQuick.Controls
import Kaltor.Shell

// A modal sheet at the bottom edge of the window, at most maxWidth wide and
// centred. Its grab bar drags the height between minFraction and maxFraction
// of the window. Closing it any way other than apply() (outside tap, Esc,
// closeTop) is a dismissal. The item that had the key focus before it opened
// gets it back when it closes. A sheet that scrolls names its Flickable in
// `scrollable`: the arrow, page and Home/End keys then scroll it. Screen
// readers meet it as a dialog named `accessibleName` (its title unless a
// sheet that draws its own heading names itself).
Popup {
    id: sheet
    property string title
    property string accessibleName: title
    property real heightFraction: 0.5
    property real minFraction: 0.25
    property real maxFraction: 0.9
    property bool draggable: true
    property real currentFraction: heightFraction
    property bool _applied: false
    property real maxWidth: 640
    property Flickable scrollable: null
    property Item _focusBefore: null
    default property alias content: body.data
    readonly property real parentHeight: parent ? Math.max(parent.height, parent.Window.height) : 0
    readonly property real parentWidth: parent ? Math.max(parent.width, parent.Window.width) : 0

    signal applied()
    signal dismissed()

    function apply() {
        _applied = true
        applied()
        close()
    }
    function dismiss() {
        if (opened || visible) close()
    }
    function clampFraction(f: real): real {
        return Math.max(minFraction, Math.min(maxFraction, f))
    }

    parent: Overlay.overlay
    modal: true
    dim: true
    focus: true
    closePolicy: Popup.CloseOnEscape + Popup.CloseOnPressOutside
    padding: 0
    width: Math.min(parentWidth, maxWidth)
    x: Math.round((parentWidth - width) / 2)
    height: Math.round(parentHeight * currentFraction)
    y: parentHeight - height

    onAboutToShow: {
        _focusBefore = parent ? parent.Window.activeFocusItem : null
        _applied = false
        currentFraction = clampFraction(heightFraction)
        SheetStack.push(sheet)
        ModalLayers.add(sheet)
    }
    onClosed: {
        keptAtEnd = false
        SheetStack.remove(sheet)
        ModalLayers.remove(sheet)
        var before = _focusBefore
        _focusBefore = null
        if (before && before.visible) before.forceActiveFocus()
        if (!_applied) dismissed()
    }

    // Opened from a control, the keys come to the sheet's first control, so
    // that a screen reader reads the sheet as they come in; a sheet that
    // gives them to one of its own controls keeps that. (The reader's own
    // sheet keeps its keys in itself: the verse they come back to is where
    // the reading place is kept.)
    property bool keysToFirstControl: true
    onOpened: {
        if (!keysToFirstControl)
            return
        var keys = contentItem.Window.activeFocusItem
        if (keys && keys.activeFocusOnTab && sheet.holds(keys))
            return
        var first = sheetContent.nextItemInFocusChain(true)
        if (first && sheet.holds(first))
            first.forceActiveFocus(Qt.TabFocusReason)
    }
    function holds(item: Item): bool {
        for (var it = item; it; it = it.parent) {
            if (it === sheet.contentItem)
                return true
        }
        return false
    }

    // Moves the scrollable by the key's distance; false when the key is not
    // a scrolling key or there is nothing to scroll.
    function scrollByKey(key: int): bool {
        var f = sheet.scrollable as Flickable
        if (!f || f.contentHeight <= f.height) return false
        var line = 48
        var page = Math.max(line, f.height - line)
        var top = f.originY
        var bottom = f.originY + f.contentHeight - f.height
        var y = f.contentY
        switch (key) {
        case Qt.Key_Down: y += line; break
        case Qt.Key_Up: y -= line; break
        case Qt.Key_PageDown: y += page; break
        case Qt.Key_PageUp: y -= page; break
        case Qt.Key_Home: y = top; break
        case Qt.Key_End: y = bottom; break
        default: return false
        }
        f.cancelFlick()
        sheet.keptAtEnd = key === Qt.Key_End
        if (sheet.keptAtEnd)
            sheet.toEnd()
        else
            f.contentY = Math.max(top, Math.min(bottom, y))
        return true
    }

    // After End the scrollable stays at its end while the rows made for it
    // take their heights (a list guesses the height of rows not made yet,
    // and a row's layout sizes it only before the next frame), until the
    // user moves it or presses another key.
    property bool keptAtEnd: false
    function toEnd() {
        var f = sheet.scrollable as Flickable
        var list = f as ListView
        if (list)
            list.positionViewAtEnd()
        else
            f.contentY = Math.max(f.originY, f.originY + f.contentHeight - f.height)
    }
    // Once the change in hand is over (the list lays its rows out again).
    Timer {
        id: keepAtEnd
        interval: 0
        onTriggered: if (sheet.keptAtEnd && sheet.visible && sheet.scrollable) sheet.toEnd()
    }
    Connections {
        target: sheet.scrollable
        enabled: sheet.keptAtEnd
        function onContentHeightChanged() { keepAtEnd.restart() }
        function onHeightChanged() { keepAtEnd.restart() }
        function onMovementStarted() { sheet.keptAtEnd = false }
    }

    Overlay.modal: Rectangle { color: AppTheme.scrim }
    Component.onCompleted: contentItem.parent.Accessible.name = Qt.binding(() => sheet.accessibleName)

    enter: Transition {
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 150 }
    }
    exit: Transition {
        NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 120 }
    }

    background: Item {
        Rectangle {
            anchors.fill: parent
            radius: 24
            color: AppTheme.surface
        }
        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: 24
            color: AppTheme.surface
        }
    }

    // The sheet's own content, the popup's only child: it fills the popup's
    // content item and takes the keys while the sheet is open.
    Item {
        id: sheetContent
        anchors.fill: parent
        focus: true
        Keys.onPressed: (event) => { if (sheet.scrollByKey(event.key)) event.accepted = true }
        Item {
            id: handleArea
            objectName: "sheetHandle"
            anchors.top: parent.top
            anchors.left: parent.left
            anchors.right: parent.right
            height: 28
            Rectangle {
                anchors.centerIn: parent
                width: 40
                height: 4
                radius: 2
                color: AppTheme.outline
            }
            DragHandler {
                id: drag
                enabled: sheet.draggable
                target: null
                xAxis.enabled: false
                property real startFraction: 0
                onActiveChanged: if (active) startFraction = sheet.currentFraction
                onTranslationChanged: {
                    if (active && sheet.parentHeight > 0)
                        sheet.currentFraction = sheet.clampFraction(startFraction - translation.y / sheet.parentHeight)
                }
            }
        }
        // The title keeps its own height; the box below it adds the 8 px gap.
        // (Sizing the wrapping text from its own implicit height loops.)
        Item {
            id: titleBox
            anchors.top: handleArea.bottom
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.leftMargin: 24
            anchors.rightMargin: 24
            visible: sheet.title.length > 0
            height: visible ? titleText.implicitHeight + 8 : 0
            AppText {
                id: titleText
                anchors.top: parent.top
                anchors.left: parent.left
                anchors.right: parent.right
                role: "titleLarge"
                text: sheet.title
            }
        }
        Item {
            id: body
            anchors.top: titleBox.bottom
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
        }
    }
}
