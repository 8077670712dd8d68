import QtQuick
import QtQuick.Layouts
import Kaltor.Shell

// The page of a location that matches no route.
Rectangle {
    id: page
    property string location
    color: AppTheme.background
    // A screen reader says its title as the keys come to its one button.
    Accessible.role: Accessible.Form
    Accessible.name: qsTr("Page not found")
    Component.onCompleted: goHome.forceActiveFocus()

    ColumnLayout {
        anchors.centerIn: parent
        spacing: 0
        Icon {
            Layout.alignment: Qt.AlignHCenter
            code: Icons.ErrorOutline
            size: 64
            color: AppTheme.error
        }
        AppText {
            Layout.topMargin: 16
            Layout.alignment: Qt.AlignHCenter
            role: "headlineMedium"
            text: qsTr("Page not found")
        }
        AppText {
            Layout.topMargin: 8
            Layout.alignment: Qt.AlignHCenter
            role: "bodyMedium"
            text: qsTr("The page you are looking for does not exist.")
        }
        // The theme's raised button: at least 120 x 48, radius 12.
        FilledButton {
            id: goHome
            objectName: "goHomeButton"
            Layout.topMargin: 24
            Layout.alignment: Qt.AlignHCenter
            implicitWidth: Math.max(120, implicitContentWidth + leftPadding + rightPadding)
            implicitHeight: 48
            leftPadding: 16
            rightPadding: 16
            cornerRadius: 12
            text: qsTr("Go Home")
            onClicked: Router.go(Router.Home)
        }
    }
}
