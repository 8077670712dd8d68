import QtQuick
import QtQuick.Controls
import Kaltor.Shell

// A piece of the sign-up's terms sentence: plain text that ticks the box,
// or a link in the primary colour.
AbstractButton {
    id: piece
    property bool link: false
    padding: 0
    topPadding: 4
    bottomPadding: 4
    hoverEnabled: true
    focusPolicy: link ? Qt.StrongFocus : Qt.NoFocus
    // The sentence is the check box's name: its plain pieces are no
    // controls of their own to assistive technology.
    Accessible.ignored: !link
    contentItem: AppText {
        text: piece.text
        role: "bodySmall"
        fontWeight: piece.link ? 500 : 400
        lineHeightFactor: 0
        color: piece.link ? AppTheme.primary : AppTheme.onSurface
        wrapMode: Text.NoWrap
    }
    HoverHandler { cursorShape: piece.link ? Qt.PointingHandCursor : Qt.ArrowCursor }
}
