import QtQuick
import Kaltor.Shell

LegalScreen {
    objectName: "termsScreen"
    title: qsTr("Terms and Conditions")
    sections: ListModel {
        ListElement { heading: qsTr("1. Acceptance"); content: qsTr("By creating an account or using Kaltor (\"the App\"), you agree to these Terms and Conditions. If you do not agree, do not use the App.") }
        ListElement { heading: qsTr("2. Description of Service"); content: qsTr("Kaltor is a daily companion app that provides:\n\n• Weight tracking: log weight, view history and trends.\n\n• Athkaar and Quran: morning and evening athkaar, Quran reader with bookmarks and reader settings.\n\n• Prayer times and qibla: calculated prayer times and a qibla finder using your location (with your permission).\n\n• Deadlines: create and manage deadlines with due dates and priorities.\n\n• Notes: create notes and folders, organize and sync across devices.\n\n• File manager: upload, organize, and manage files; preview and share. When you add files, the App may request access to your camera (to capture photos) and to your device storage or photo library (to select files to upload), with your permission.\n\nFeatures may vary by platform and may be updated or discontinued at our discretion.") }
        ListElement { heading: qsTr("3. Account and Eligibility"); content: qsTr("You must provide accurate information when registering. You are responsible for keeping your password secure and for all activity under your account. You must be at least 13 years old (or the minimum age in your country) to use the App.") }
        ListElement { heading: qsTr("4. Acceptable Use"); content: qsTr("You agree to use the App only for lawful purposes. You must not use the App to harass others, distribute harmful or illegal content, attempt to gain unauthorized access to our systems or other accounts, or otherwise violate applicable laws or these Terms.") }
        ListElement { heading: qsTr("5. Your Content"); content: qsTr("You retain ownership of the content you create or upload (notes, files, weight data, etc.). By using the App, you grant us the rights necessary to store, sync, and display that content in connection with the service. You are responsible for ensuring you have the right to use and share any content you upload.") }
        ListElement { heading: qsTr("6. Intellectual Property"); content: qsTr("The App, its design, branding, and (except for your content) its content and technology are owned by us or our licensors. You may not copy, modify, or reverse-engineer the App or use our trademarks without permission.") }
        ListElement { heading: qsTr("7. Disclaimer"); content: qsTr("The App is provided \"as is.\" Prayer times and qibla direction are for general guidance; we do not guarantee their accuracy for any specific location or time. Weight and health data are for personal tracking only and are not medical advice.") }
        ListElement { heading: qsTr("8. Limitation of Liability"); content: qsTr("To the fullest extent permitted by law, we are not liable for any indirect, incidental, or consequential damages arising from your use of the App or any content therein. Our total liability shall not exceed the amount you paid to us in the twelve months before the claim (if any).") }
        ListElement { heading: qsTr("9. Changes to Terms"); content: qsTr("We may update these Terms from time to time. We will notify you of material changes via the App or your email. Continued use after changes constitutes acceptance. If you do not agree, you must stop using the App.") }
        ListElement { heading: qsTr("10. Contact"); content: qsTr("For questions about these Terms and Conditions, please contact us at the support or contact details provided in the App or on our website.") }
    }
}
