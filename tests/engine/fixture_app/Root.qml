import QtQuick
import QtQuick.Controls

Page {
    objectName: "fixtureRoot"
    Label {
        anchors.centerIn: parent
        text: "fixture"
    }
}
