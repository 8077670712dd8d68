import QtQuick
import Kaltor.Shell
import Kaltor.Account
import Kaltor.Updater

// The frame's pages other than the splash and the home, and the update
// check's dialogs. The frame makes this after its first frame, so that
// none of these types is loaded before it (see Root.qml).
Item {
    readonly property Component privacyPage: Component { PrivacyPolicyScreen {} }
    readonly property Component termsPage: Component { TermsAndConditionsScreen {} }
    readonly property Component notFoundPage: Component { NotFoundPage {} }
    readonly property Component settingsPage: Component { SettingsScreen {} }
    readonly property Component loginPage: Component { LoginScreen {} }
    readonly property Component signupPage: Component { SignupScreen {} }
    readonly property Component forgotPasswordPage: Component { ForgotPasswordScreen {} }
    readonly property Component emailVerificationPage: Component { EmailVerificationScreen {} }
    readonly property Component emailVerificationSuccessPage: Component { EmailVerificationSuccessScreen {} }
    readonly property Component resetPasswordPage: Component { ResetPasswordScreen {} }
    readonly property Component requestAccountDeletionPage: Component { RequestAccountDeletionScreen {} }
    readonly property Component confirmAccountDeletionPage: Component { ConfirmAccountDeletionScreen {} }

    UpdateDialogs {
        objectName: "updateDialogs"
        anchors.fill: parent
    }
}
