pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Kaltor.Shell
import Kaltor.Quran

// The reader of one open surah or juz: progress, top bar, the page with its
// headers, verse paragraphs and next card, and the floating controls.
FocusScope {
    id: reader
    Material.accent: AppTheme.accent
    objectName: "quranReaderView"
    required property QuranScreenController controller
    readonly property QuranPage page: controller.page
    readonly property QuranReaderSettingsState settings: controller.settings
    signal backRequested()
    signal openReaderSettings()

    readonly property bool wide: Breakpoints.isWideLayout(Window.width > 0 ? Window.width : width)
    readonly property bool narrow: !wide
    readonly property bool juzPage: page.juzNumber > 0
    readonly property alias flickable: flick
    readonly property alias autoscroll: auto
    readonly property alias viewState: viewState
    readonly property alias scroller: scroller

    // --- logic objects -------------------------------------------------------

    QuranReaderViewState {
        id: viewState
        flickable: flick
        surahNumber: reader.page.selectedSurah
        juzPage: reader.juzPage
        verseCount: reader.page.verseCount
        narrow: reader.narrow
        onSurahNumberChanged: resetJuz()
        Component.onCompleted: resetJuz()
    }

    AutoscrollController {
        id: auto
        savedSpeed: reader.settings.autoscrollSpeed
        fontSize: reader.settings.fontSize
        viewportHeight: flick.height
        offset: flick.contentY
        maxOffset: Math.max(0, flick.contentHeight - flick.height)
        hasPosition: flick.height > 0 && flick.contentHeight > 0
        onJumpRequested: (y) => { flick.contentY = y }
        onStopped: viewState.showChrome()
    }

    FrameAnimation {
        id: ticker
        running: auto.running
        onTriggered: auto.tick(elapsedTime * 1000)
    }

    ScrollToVerse {
        id: scroller
        flickable: flick
        hasTarget: reader.page.hasTarget
        targetVerse: reader.page.targetVerse
        onDone: {
            reader.page.initialVerseShown()
            reader.takeFocus()
        }
    }

    ReaderNavigator {
        id: navigator
        flickable: flick
        // What the floating controls cover at the bottom of the view.
        bottomClearance: reader.bottomClearance
    }
    readonly property alias navigator: navigator
    // The page ends this far below its last line, so that the floating
    // bookmark button (and the time chip beside it) never hide the last
    // words.
    readonly property real bottomClearance: bookmarkBox.visible ? pageArea.height - bookmarkBox.y : 16

    Connections {
        target: viewState
        function onRefreshed() { navigator.update() }
    }
    // A control of the top bar that takes the keys (Shift+Tab from the page)
    // brings the bar back where scrolling hid it.
    Connections {
        target: reader.Window.window
        function onActiveFocusItemChanged() {
            for (var holder = reader.Window.activeFocusItem; holder !== null; holder = holder.parent) {
                if (holder === topBarBox) {
                    viewState.showChrome()
                    return
                }
            }
        }
    }
    Connections {
        target: reader.page
        function onScrollToTopRequested() {
            flick.cancelFlick()
            flick.contentY = 0
        }
        function onChanged() { reader.pageLoaded() }
    }

    function pageLoaded() {
        viewState.forgetReadingPlace()
        viewState.restartReadingTime()
        scroller.paragraph = null
        scroller.verseCount = 0
        scroller.ready = false
        afterPageLoaded.restart()
    }
    // The scroll to the target verse starts once the new sections exist.
    Timer {
        id: afterPageLoaded
        interval: 0
        onTriggered: {
            var target = reader.page.targetSection
            var section = target >= 0 ? sectionRepeater.itemAt(target) as PageSection : null
            scroller.paragraph = section ? section.paragraph : null
            scroller.verseCount = section ? section.paragraph.verseCount : 0
            scroller.reset()
            scroller.ready = true
            viewState.refresh()
        }
    }
    // The view takes the keys by itself once its page is shown (and brought
    // to its verse): the keys are on the verse being read. (Not while a
    // guide or a sheet has them.)
    function takeFocus() {
        if (GuideState.active || !reader.visible) return
        for (var holder = reader.Window.activeFocusItem; holder !== null; holder = holder.parent) {
            if (holder === reader.Overlay.overlay) return
        }
        const target = reader.page.hasTarget ? reader.page.targetSection : -1
        const section = target >= 0 ? sectionRepeater.itemAt(target) as PageSection : null
        if (section && navigator.focusVerse(section.paragraph, reader.page.targetVerse)) return
        if (!navigator.focusReadingPlace()) forceActiveFocus()
    }
    Component.onCompleted: pageLoaded()

    // Quick start, pause, resume and stop, as the top bar and keys use them.
    function quickStartAutoscroll() {
        if (auto.quickStart()) pickAutoscrollSpeed()
    }
    function startAutoscroll() { auto.start() }
    function stopAutoscroll() { auto.stop() }
    function pickAutoscrollSpeed() {
        const sheet = speedPicker.createObject(Overlay.overlay, {
            initialSpeed: reader.settings.autoscrollSpeed > 0 ? reader.settings.autoscrollSpeed : 6
        }) as SpeedPickerSheet
        sheet.picked.connect(function(speed) {
            auto.startAtPickedSpeed(speed)
            reader.settings.saveAutoscrollSpeed(speed)
        })
        sheet.open()
    }
    // For the reader guide: an animated scroll by `dy` (kept inside the
    // page) and a jump to the top.
    function scrollPageBy(dy: real) {
        const max = Math.max(0, flick.contentHeight - flick.height)
        guideScroll.stop()
        guideScroll.to = Math.max(0, Math.min(max, flick.contentY + dy))
        guideScroll.start()
    }
    function jumpToTop() {
        guideScroll.stop()
        flick.cancelFlick()
        flick.contentY = 0
    }
    NumberAnimation {
        id: guideScroll
        target: flick
        property: "contentY"
        duration: 400
        easing.type: Easing.Bezier
        easing.bezierCurve: [0.42, 0, 0.58, 1, 1, 1]
    }
    function openWaqfSheet() {
        const sheet = waqfSheet.createObject(Overlay.overlay, { settings: reader.settings }) as WaqfSignsSheet
        sheet.open()
    }
    function toggleCurrentVerseBookmark() {
        // The verse of this moment's view, not of the last throttled refresh.
        viewState.refresh()
        const text = reader.controller.bookmarks.toggleCurrentVerse(viewState.currentSurah, viewState.currentVerse)
        SnackBar.dismiss()
        SnackBar.show(text, SnackBar.Neutral, 1000, true)
    }

    // The keys on the Enter of a verse: its bookmark, told as the floating
    // button tells it.
    function toggleFocusedVerseBookmark(): bool {
        const para = navigator.focusedParagraph
        if (!para || !para.activeFocus || para.focusedVerse <= 0) return false
        const text = reader.controller.bookmarks.toggleCurrentVerse(para.surahNumber, para.verseNumber(para.focusedVerse))
        SnackBar.dismiss()
        SnackBar.show(text, SnackBar.Neutral, 1000, true)
        return true
    }

    // Esc and the platform's Back keys leave the reader, before the home
    // screen's own Back shortcut sees them.
    Keys.onShortcutOverride: (event) => {
        if (event.key === Qt.Key_Escape || StandardKeys.isBack(event.key, event.modifiers)) event.accepted = true
    }
    Keys.onPressed: (event) => {
        if (event.key === Qt.Key_Escape || StandardKeys.isBack(event.key, event.modifiers)) {
            event.accepted = true
            reader.backRequested()
            return
        }
        if (event.modifiers & (Qt.ControlModifier | Qt.AltModifier | Qt.MetaModifier)) return
        switch (event.key) {
        case Qt.Key_Up:
        case Qt.Key_Down:
            navigator.moveFocus(event.key === Qt.Key_Down ? 1 : -1)
            break
        case Qt.Key_PageUp:
        case Qt.Key_PageDown:
            navigator.scrollPage(event.key === Qt.Key_PageDown ? 1 : -1)
            break
        case Qt.Key_Home:
        case Qt.Key_End:
            navigator.scrollToEnd(event.key === Qt.Key_End)
            break
        case Qt.Key_Return:
        case Qt.Key_Enter:
            if (event.isAutoRepeat || !reader.toggleFocusedVerseBookmark()) return
            break
        case Qt.Key_Space:
            if (!reader.wide) return
            if (auto.statusName === "off") quickStartAutoscroll()
            else stopAutoscroll()
            break
        default:
            return
        }
        event.accepted = true
    }

    // A sheet goes once closed, by itself: it closes when the screen goes
    // away too, after this scope has gone.
    Component { id: speedPicker; SpeedPickerSheet { onClosed: destroy() } }
    Component { id: waqfSheet; WaqfSignsSheet { onClosed: destroy() } }

    // --- layout --------------------------------------------------------------

    // Under the top bar, so it stays at the top of the page when the bar hides
    // and never shows as a light strip above the bar.
    Rectangle {
        id: progressTrack
        objectName: "readingProgress"
        anchors.top: topBarBox.bottom
        width: parent.width
        height: 3
        color: Qt.alpha(AppTheme.muted, 0.3)
        z: 2
        Rectangle {
            height: parent.height
            width: parent.width * viewState.progress
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0; color: Qt.alpha(AppTheme.accent, 0.6) }
                GradientStop { position: 1; color: AppTheme.accent }
            }
        }
    }

    Item {
        id: topBarBox
        objectName: "readerTopBar"
        anchors.top: parent.top
        width: parent.width
        height: reader.narrow && viewState.chromeHidden ? 0 : 62
        clip: true
        z: 1
        Behavior on height {
            enabled: reader.narrow
            NumberAnimation { duration: 220; easing.type: Easing.Bezier; easing.bezierCurve: [0.42, 0, 0.58, 1, 1, 1] }
        }
        Rectangle {
            width: parent.width
            height: 62
            color: AppTheme.appBarBackground
            Row {
                anchors.fill: parent
                anchors.leftMargin: 4
                anchors.rightMargin: 4
                // The bar's buttons are reached by Tab; a click leaves the
                // keys with the page (Space there runs autoscroll).
                ToolButton {
                    FocusRing {}
                    objectName: "backButton"
                    anchors.verticalCenter: parent.verticalCenter
                    focusPolicy: Qt.TabFocus
                    contentItem: Icon { code: Icons.ArrowBack; color: AppTheme.appBarForeground }
                    ToolTip.visible: hovered || visualFocus
                    ToolTip.text: qsTr("Back")
                    Accessible.name: ToolTip.text
                    Keys.onReturnPressed: clicked()
                    Keys.onEnterPressed: clicked()
                    onClicked: reader.backRequested()
                }
                Column {
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - 48 - buttons.width - 8
                    AppText {
                        objectName: "readerTitle"
                        Accessible.role: Accessible.Heading
                        Accessible.name: text
                        width: parent.width
                        text: reader.page.title
                        elide: Text.ElideRight
                        horizontalAlignment: Text.AlignHCenter
                        role: "titleMedium"
                        color: AppTheme.appBarForeground
                        wrapMode: Text.NoWrap
                    }
                    AppText {
                        objectName: "juzLine"
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                        width: parent.width
                        visible: !reader.juzPage && viewState.currentJuz > 0
                        text: qsTr("Juz %1").arg(viewState.currentJuz)
                        horizontalAlignment: Text.AlignHCenter
                        role: "labelMedium"
                        fontWeight: 600
                        fontLetterSpacing: 0
                        wrapMode: Text.NoWrap
                        color: Qt.alpha(AppTheme.appBarAccent, 0.8)
                    }
                }
                Row {
                    id: buttons
                    anchors.verticalCenter: parent.verticalCenter
                    Item {
                        id: autoscrollButton
                        objectName: "autoscrollButton"
                        GuideTarget.name: "quranAutoscrollButton"
                        width: 44
                        height: 44
                        function activate() {
                            if (auto.statusName === "running") auto.pause()
                            else if (auto.statusName === "paused") auto.resume()
                            else reader.quickStartAutoscroll()
                        }
                        activeFocusOnTab: true
                        Accessible.role: Accessible.Button
                        Accessible.name: ToolTip.text
                        Accessible.onPressAction: activate()
                        Keys.onPressed: (event) => {
                            if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space) {
                                if (!event.isAutoRepeat) autoscrollButton.activate()
                                event.accepted = true
                            }
                        }
                        Rectangle {
                            anchors.fill: parent
                            radius: width / 2
                            color: "transparent"
                            visible: autoscrollButton.activeFocus && InputMode.keyboard
                            border.width: 2
                            border.color: AppTheme.appBarForeground
                        }
                        Icon {
                            anchors.centerIn: parent
                            code: auto.statusName === "running" ? Icons.PauseCircleOutline
                                : auto.statusName === "paused" ? Icons.PlayCircleFilled : Icons.PlayCircleOutline
                            color: AppTheme.appBarForeground
                        }
                        MouseArea {
                            id: autoscrollArea
                            anchors.fill: parent
                            hoverEnabled: true
                            onClicked: autoscrollButton.activate()
                            onPressAndHold: {
                                auto.pause()
                                reader.pickAutoscrollSpeed()
                            }
                        }
                        ToolTip.visible: autoscrollArea.containsMouse || (activeFocus && InputMode.keyboard)
                        ToolTip.text: auto.statusName === "running" ? "Pause autoscroll"
                            : auto.statusName === "paused" ? "Resume autoscroll" : "Autoscroll"
                    }
                    ToolButton {
                        FocusRing {}
                        objectName: "waqfButton"
                        GuideTarget.name: "quranWaqfButton"
                        focusPolicy: Qt.TabFocus
                        Accessible.name: ToolTip.text
                        Keys.onReturnPressed: clicked()
                        Keys.onEnterPressed: clicked()
                        contentItem: Icon {
                            code: reader.settings.waqfColorsEnabled ? Icons.FormatColorText : Icons.FormatColorReset
                            color: reader.settings.waqfColorsEnabled ? AppTheme.appBarAccent : AppTheme.appBarForeground
                        }
                        ToolTip.visible: hovered || visualFocus
                        ToolTip.text: qsTr("Waqf signs")
                        onClicked: reader.openWaqfSheet()
                    }
                    ToolButton {
                        FocusRing {}
                        objectName: "settingsButton"
                        GuideTarget.name: "quranSettingsButton"
                        focusPolicy: Qt.TabFocus
                        Accessible.name: ToolTip.text
                        Keys.onReturnPressed: clicked()
                        Keys.onEnterPressed: clicked()
                        contentItem: Icon { code: Icons.Settings; color: AppTheme.appBarForeground }
                        ToolTip.visible: hovered || visualFocus
                        ToolTip.text: qsTr("Reader settings")
                        onClicked: reader.openReaderSettings()
                    }
                }
            }
            Rectangle {
                anchors.bottom: parent.bottom
                width: parent.width
                height: 1
                color: AppTheme.divider
            }
        }
    }

    Rectangle {
        id: pageArea
        anchors.top: progressTrack.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        color: reader.settings.backgroundColor

        PointHandler {
            id: holdHandler
            onActiveChanged: active ? auto.pointerDown() : auto.pointerUp()
        }

        Flickable {
            id: flick
            objectName: "pageFlickable"
            anchors.fill: parent
            contentWidth: width
            contentHeight: pageColumn.height + 16 + Math.max(16, reader.bottomClearance)
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            // In the page's own scheme, which may be light in the dark theme.
            ScrollBar.vertical: ScrollBar {
                objectName: "pageScrollBar"
                Material.theme: AppTheme.isDarkSurface(reader.settings.backgroundColor) ? Material.Dark : Material.Light
            }
            onContentYChanged: {
                viewState.onScroll()
                viewState.onScrollNotification(contentY)
            }

            // A press on the page gives the reader its keys back (Space);
            // the press goes on to the page.
            MouseArea {
                parent: flick
                anchors.fill: parent
                z: 1000
                acceptedButtons: Qt.AllButtons
                onPressed: (mouse) => {
                    if (reader.Window.activeFocusItem !== reader) InputMode.takeKeys(reader)
                    mouse.accepted = false
                }
            }

            // The page's column: the error, the sections and the next card.
            Column {
                id: pageColumn
                x: (flick.width - width) / 2
                y: 16
                width: Math.min(flick.width - 32, reader.wide ? 720 : flick.width - 32)
                LayoutMirroring.enabled: true
                LayoutMirroring.childrenInherit: true

                AppText {
                    objectName: "pageError"
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                    visible: reader.page.errorText.length > 0
                    width: parent.width
                    height: visible ? Math.max(implicitHeight, flick.height - 64) : 0
                    text: reader.page.errorText
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    role: "bodyLarge"
                    lineHeightFactor: 0
                    color: reader.settings.textColor
                    wrapMode: Text.NoWrap
                }

                Repeater {
                    id: sectionRepeater
                    model: reader.page.sections
                    delegate: PageSection {
                        settings: reader.settings
                        bookmarks: reader.controller.bookmarks
                        viewportTop: flick.contentY - pageColumn.y
                        viewportHeight: flick.height
                        navigator: reader.navigator
                        onParagraphLaidOut: viewState.onLayoutChanged()
                    }
                }

                NextSectionCard {
                    id: nextCard
                    objectName: "nextSection"
                    // A Tab stop while it is on screen (the end of the page,
                    // reached by End or scrolling): Tab never jumps the reader
                    // away from the verse being read.
                    // (Qt keeps the Tab stop of the item with the keys.)
                    activeFocusOnTab: activeFocus || (visible && y + pageColumn.y < flick.contentY + flick.height)
                    onActiveFocusChanged: if (activeFocus) navigator.revealItem(nextCard)
                    visible: reader.page.nextCard.valid
                    pageColor: reader.settings.backgroundColor
                    width: parent.width
                    height: visible ? implicitHeight : 0
                    label: reader.page.nextCard.label
                    displayName: reader.page.nextCard.displayName
                    arabicName: reader.page.nextCard.arabicName
                    onTapped: reader.controller.openSurah(reader.page.nextCard.surahNumber,
                                                          reader.page.nextCard.initialVerse)
                }
            }
        }

        // "Stop autoscroll" on narrow windows while the bar is hidden.
        RoundButton {
            id: stopButton
            objectName: "stopAutoscrollButton"
            visible: reader.narrow && viewState.chromeHidden && auto.running
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: 16
            focusPolicy: Qt.TabFocus
            Accessible.name: qsTr("Stop autoscroll")
            Keys.onReturnPressed: clicked()
            Keys.onEnterPressed: clicked()
            height: 48
            width: implicitContentWidth + 32
            background: Rectangle { radius: 16; color: AppTheme.primary }
            contentItem: Row {
                spacing: 8
                Icon { code: Icons.StopCircle; color: AppTheme.onPrimary; anchors.verticalCenter: parent.verticalCenter }
                AppText {
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTr("Stop autoscroll")
                    role: "labelLarge"
                    color: AppTheme.onPrimary
                }
            }
            onClicked: reader.stopAutoscroll()
        }

        Rectangle {
            id: remainingChip
            objectName: "timeRemainingChip"
            GuideTarget.name: "quranTimeRemaining"
            visible: viewState.remainingText.length > 0
            anchors.left: parent.left
            anchors.bottom: parent.bottom
            anchors.margins: 16
            radius: 12
            width: remainingLabel.implicitWidth + 20
            height: remainingLabel.implicitHeight + 10
            color: AppTheme.floatingLabelBackground
            AppText {
                id: remainingLabel
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                anchors.centerIn: parent
                text: qsTr("~%1 remaining").arg(viewState.remainingText)
                role: "labelSmall"
                color: AppTheme.textColor
            }
        }

        Column {
            id: bookmarkBox
            visible: reader.page.verseCount > 0
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.rightMargin: 16
            anchors.bottomMargin: stopButton.visible ? 80 : 16
            spacing: 4
            readonly property bool marked: currentMarks.marked
            QuranBookmarkMarks {
                id: currentMarks
                model: reader.controller.bookmarks
                surahNumber: viewState.currentSurah
                verse: viewState.currentVerse
            }
            RoundButton {
                id: bookmarkButton
                objectName: "currentVerseBookmarkButton"
                GuideTarget.name: "quranBookmarkButton"
                anchors.horizontalCenter: parent.horizontalCenter
                width: 52
                height: 52
                focusPolicy: Qt.TabFocus
                Accessible.name: bookmarkBox.marked ? qsTr("Remove bookmark of verse %1").arg(viewState.currentVerse)
                                                    : qsTr("Bookmark verse %1").arg(viewState.currentVerse)
                Keys.onReturnPressed: clicked()
                Keys.onEnterPressed: clicked()
                background: Rectangle {
                    radius: width / 2
                    color: AppTheme.surface
                    border.width: bookmarkButton.visualFocus ? 2 : 1
                    border.color: bookmarkButton.visualFocus ? AppTheme.accent : Qt.alpha(AppTheme.outline, 0.4)
                }
                contentItem: Icon {
                    code: bookmarkBox.marked ? Icons.Bookmark : Icons.BookmarkBorder
                    size: 24
                    color: bookmarkBox.marked ? AppTheme.accent : AppTheme.muted
                    anchors.centerIn: parent
                }
                onClicked: reader.toggleCurrentVerseBookmark()
            }
            Rectangle {
                anchors.horizontalCenter: parent.horizontalCenter
                radius: 6
                width: verseLabel.implicitWidth + 10
                height: verseLabel.implicitHeight + 4
                color: AppTheme.floatingLabelBackground
                AppText {
                    id: verseLabel
                    objectName: "currentVerseLabel"
                    anchors.centerIn: parent
                    text: qsTr("v.%1").arg(viewState.currentVerse)
                    role: "labelSmall"
                    fontSize: 10
                    fontWeight: 400
                    fontLetterSpacing: 0
                    wrapMode: Text.NoWrap
                    color: AppTheme.textColor
                }
            }
        }
    }
}
