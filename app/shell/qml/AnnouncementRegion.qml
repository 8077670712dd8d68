import QtQuick
import Kaltor.Shell

// Where the Announcer's words reach a screen reader: a status bar whose
// notifications come on show, one per announcement. Orca speaks a
// notification as it shows, without its role inside a status bar. The
// notifications take turns, so a reader still busy with one when the next
// comes reads each with its own words. Nothing of it is drawn.
Item {
    id: region
    objectName: "announcementRegion"
    width: 1
    height: 1
    Accessible.role: Accessible.StatusBar
    Accessible.name: ""

    property int turn: 0
    // A notice shown afresh with the announcement's words. (Its own typed
    // function: Qt 6.4's qmlcachegen crashes compiling these writes on the
    // repeater's item held in a local of the handler below.)
    function renew(notice: Item) {
        notice.Accessible.name = Announcer.text
        notice.visible = false
        notice.visible = true
    }

    Repeater {
        id: notices
        model: 4
        delegate: Item {
            required property int index
            width: 1
            height: 1
            visible: false
            Accessible.role: Accessible.Notification
        }
    }

    Connections {
        target: Announcer
        function onAnnounced() {
            var notice = notices.itemAt(region.turn)
            region.turn = (region.turn + 1) % notices.count
            if (notice)
                region.renew(notice)
        }
    }
}
