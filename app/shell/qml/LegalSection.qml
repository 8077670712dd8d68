import QtQuick
import Kaltor.Shell

// One numbered section of a legal text.
Column {
    id: section
    property string title
    property string body
    spacing: 8
    bottomPadding: 24

    AppText {
        width: section.width
        text: section.title
        role: "titleMedium"
        fontWeight: 600
        color: AppTheme.primary
    }
    AppText {
        width: section.width
        text: section.body
        role: "bodyMedium"
        lineHeightFactor: 1.5
        color: AppTheme.legalText
    }
}
