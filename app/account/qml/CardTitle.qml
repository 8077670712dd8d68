import QtQuick
import Kaltor.Shell

// A centred title inside an account card.
AppText {
    width: parent ? parent.width : 300
    wrapMode: Text.Wrap
    horizontalAlignment: Text.AlignHCenter
    role: "titleLarge"
    fontWeight: 600
}
