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
    signal backRequested()
    signal openReaderSettings()

    readonly property bool wide: Breakpoints.isWideLayout(Window.width > 0 ? Window.width : width)
    readonly property bool narrow: !wide
    readonly property bool juzPage: controller.juzNumber > 0
    readonly property alias flickable: flick
    readonly property alias autoscroll: auto
    readonly property alias viewState: viewState
    readonly property alias scroller: scroller

    // --- logic objects -------------------------------------------------------

    QuranReaderViewState {
        id: viewState
        flickable: flick
        surahNumber: reader.controller.selectedSurah
        juzPage: reader.juzPage
        verseCount: reader.controller.verseCount
        narrow: reader.narrow
        onSurahNumberChanged: resetJuz()
        Component.onCompleted: resetJuz()
    }

    AutoscrollController {
        id: auto
        savedSpeed: reader.controller.autoscrollSpeed
        fontSize: reader.controller.fontSize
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
        hasTarget: reader.controller.hasTarget
        targetVerse: reader.controller.targetVerse
        onDone: reader.controller.initialVerseShown()
    }

    Connections {
        target: reader.controller
        function onScrollToTopRequested() {
            flick.cancelFlick()
            flick.contentY = 0
        }
        function onPageChanged() { reader.pageLoaded() }
    }

    function pageLoaded() {
        scroller.paragraph = null
        scroller.verseCount = 0
        scroller.ready = false
        Qt.callLater(function() {
            const target = reader.controller.targetSection
            const item = target >= 0 ? sectionRepeater.itemAt(target) : null
            scroller.paragraph = item ? item.paragraph : null
            scroller.verseCount = item ? item.paragraph.verseCount : 0
            scroller.reset()
            scroller.ready = true
            viewState.refresh()
        })
    }
    // On wide windows the view takes the key focus by itself (Space).
    function takeFocus() {
        if (wide) forceActiveFocus()
    }
    onWideChanged: takeFocus()
    Component.onCompleted: {
        pageLoaded()
        Qt.callLater(takeFocus)
    }

    // Quick start, pause, resume and stop, as the top bar and keys use them.
    function quickStartAutoscroll() {
        if (auto.quickStart()) pickAutoscrollSpeed()
    }
    function startAutoscroll() { auto.start() }
    function stopAutoscroll() { auto.stop() }
    function pickAutoscrollSpeed() {
        const sheet = speedPicker.createObject(Overlay.overlay, {
            initialSpeed: reader.controller.autoscrollSpeed > 0 ? reader.controller.autoscrollSpeed : 6
        })
        sheet.picked.connect(function(speed) {
            auto.startAtPickedSpeed(speed)
            reader.controller.saveAutoscrollSpeed(speed)
        })
        sheet.closed.connect(function() { sheet.destroy() })
        sheet.open()
    }
    // For the reader guide: an animated scroll by `dy` (kept inside the
    // page) and a jump to the top.
    function scrollPageBy(dy) {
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
        const sheet = waqfSheet.createObject(Overlay.overlay, { controller: reader.controller })
        sheet.closed.connect(function() { sheet.destroy() })
        sheet.open()
    }
    function toggleCurrentVerseBookmark() {
        // The verse of this moment's view, not of the last throttled refresh.
        viewState.refresh()
        const text = reader.controller.toggleCurrentVerseBookmark(viewState.currentSurah, viewState.currentVerse)
        SnackBar.dismiss()
        SnackBar.show(text, "", 1000, true)
    }

    Keys.onPressed: (event) => {
        if (!reader.wide || event.key !== Qt.Key_Space) return
        if (auto.statusName === "off") quickStartAutoscroll()
        else stopAutoscroll()
        event.accepted = true
    }

    Component { id: speedPicker; SpeedPickerSheet {} }
    Component { id: waqfSheet; WaqfSignsSheet {} }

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
                ToolButton {
                    objectName: "backButton"
                    anchors.verticalCenter: parent.verticalCenter
                    focusPolicy: Qt.NoFocus
                    contentItem: Icon { name: "arrow_back"; color: AppTheme.appBarForeground }
                    ToolTip.visible: hovered
                    ToolTip.text: "Back"
                    onClicked: reader.backRequested()
                }
                Column {
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - 48 - buttons.width - 8
                    Text {
                        objectName: "readerTitle"
                        width: parent.width
                        text: reader.controller.title
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        horizontalAlignment: Text.AlignHCenter
                        font: AppTheme.titleMedium
                        color: AppTheme.appBarForeground
                    }
                    Text {
                        objectName: "juzLine"
                        width: parent.width
                        visible: !reader.juzPage && viewState.currentJuz > 0
                        text: "Juz " + viewState.currentJuz
                        textFormat: Text.PlainText
                        horizontalAlignment: Text.AlignHCenter
                        font.family: AppTheme.fontFamily
                        font.pixelSize: 12
                        font.weight: Font.DemiBold
                        // The primary blue, except on a bar that is itself blue.
                        color: Qt.alpha(Qt.colorEqual(AppTheme.appBarBackground, AppTheme.accent)
                                        ? AppTheme.appBarForeground : AppTheme.accent, 0.8)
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
                        Icon {
                            anchors.centerIn: parent
                            name: auto.statusName === "running" ? "pause_circle_outline"
                                : auto.statusName === "paused" ? "play_circle_filled"
                                : "play_circle_outline"
                            color: AppTheme.appBarForeground
                        }
                        MouseArea {
                            id: autoscrollArea
                            anchors.fill: parent
                            hoverEnabled: true
                            onClicked: {
                                if (auto.statusName === "running") auto.pause()
                                else if (auto.statusName === "paused") auto.resume()
                                else reader.quickStartAutoscroll()
                            }
                            onPressAndHold: {
                                auto.pause()
                                reader.pickAutoscrollSpeed()
                            }
                        }
                        ToolTip.visible: autoscrollArea.containsMouse
                        ToolTip.text: auto.statusName === "running" ? "Pause autoscroll"
                            : auto.statusName === "paused" ? "Resume autoscroll" : "Autoscroll"
                    }
                    ToolButton {
                        objectName: "waqfButton"
                        GuideTarget.name: "quranWaqfButton"
                        focusPolicy: Qt.NoFocus
                        contentItem: Icon {
                            name: reader.controller.waqfColorsEnabled ? "format_color_text" : "format_color_reset"
                            // The primary blue marks "on" where the bar is not itself blue.
                            color: reader.controller.waqfColorsEnabled
                                   && !Qt.colorEqual(AppTheme.appBarBackground, AppTheme.accent)
                                   ? AppTheme.accent : AppTheme.appBarForeground
                        }
                        ToolTip.visible: hovered
                        ToolTip.text: "Waqf signs"
                        onClicked: reader.openWaqfSheet()
                    }
                    ToolButton {
                        objectName: "settingsButton"
                        GuideTarget.name: "quranSettingsButton"
                        focusPolicy: Qt.NoFocus
                        contentItem: Icon { name: "tune"; color: AppTheme.appBarForeground }
                        ToolTip.visible: hovered
                        ToolTip.text: "Reader settings"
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
        color: reader.controller.backgroundColor

        PointHandler {
            id: holdHandler
            onActiveChanged: active ? auto.pointerDown() : auto.pointerUp()
        }

        Flickable {
            id: flick
            objectName: "pageFlickable"
            anchors.fill: parent
            contentWidth: width
            contentHeight: pageColumn.height + 32
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            ScrollBar.vertical: ScrollBar {}
            onContentYChanged: {
                viewState.onScroll()
                viewState.onScrollNotification(contentY)
            }

            Column {
                id: pageColumn
                x: (flick.width - width) / 2
                y: 16
                width: Math.min(flick.width - 32, reader.wide ? 720 : flick.width - 32)
                LayoutMirroring.enabled: true
                LayoutMirroring.childrenInherit: true

                Text {
                    objectName: "pageError"
                    visible: reader.controller.errorText.length > 0
                    width: parent.width
                    height: visible ? Math.max(implicitHeight, flick.height - 64) : 0
                    text: reader.controller.errorText
                    textFormat: Text.PlainText
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    font: AppTheme.bodyLarge
                    color: reader.controller.textColor
                }

                Repeater {
                    id: sectionRepeater
                    model: reader.controller.sections
                    delegate: Column {
                        id: section
                        required property var modelData
                        required property int index
                        readonly property alias paragraph: para
                        width: pageColumn.width

                        SurahHeader {
                            width: parent.width
                            title: section.modelData.title
                            countText: section.modelData.countText
                            showBasmala: section.modelData.showBasmala
                            fontId: reader.controller.fontId
                            fontSize: reader.controller.fontSize
                            textColor: reader.controller.textColor
                            accentColor: reader.controller.accentColor
                        }
                        VerseTextItem {
                            id: para
                            objectName: "verseParagraph" + section.index
                            visible: verseCount > 0
                            width: parent.width
                            height: verseCount > 0 ? implicitHeight : 0
                            surahNumber: section.modelData.surahNumber
                            verses: section.modelData.verses
                            verseNumberOffset: section.modelData.verseNumberOffset
                            font: ArabicFonts.font(reader.controller.fontId, reader.controller.fontSize)
                            fallbackFont: ArabicFonts.font(ArabicFonts.defaultId, reader.controller.fontSize)
                            markerFont: Qt.font({ family: AppTheme.fontFamily, pixelSize: 12, weight: Font.Bold })
                            textColor: reader.controller.textColor
                            markerColor: reader.controller.markerColor
                            bookmarkColor: reader.controller.bookmarkColor
                            bookmarkedVerses: reader.controller.bookmarkRevision >= 0
                                ? reader.controller.bookmarkedVersesOf(section.modelData.surahNumber) : []
                            waqfColorsEnabled: reader.controller.waqfColorsEnabled
                            waqfSignColors: reader.controller.waqfSignColors
                            viewportY: flick.contentY - (pageColumn.y + section.y + y)
                            viewportHeight: flick.height
                            onMarkerTapped: (surah, verse) => reader.controller.toggleBookmark(surah, verse)

                            TapHandler {
                                onTapped: (eventPoint) => para.tapAt(eventPoint.position.x, eventPoint.position.y)
                            }
                            HoverHandler {
                                id: hover
                                cursorShape: hover.hovered
                                    && para.markerAt(hover.point.position.x, hover.point.position.y) > 0
                                    ? Qt.PointingHandCursor : Qt.ArrowCursor
                            }
                        }
                        Item { width: 1; height: section.modelData.last ? 0 : 32 }
                    }
                }

                NextSectionCard {
                    visible: reader.controller.nextCard.label !== undefined
                    width: parent.width
                    height: visible ? implicitHeight : 0
                    label: reader.controller.nextCard.label || ""
                    displayName: reader.controller.nextCard.displayName || ""
                    arabicName: reader.controller.nextCard.arabicName || ""
                    onTapped: reader.controller.openSurah(reader.controller.nextCard.surahNumber,
                                                          reader.controller.nextCard.initialVerse)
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
            focusPolicy: Qt.NoFocus
            height: 48
            width: stopRow.implicitWidth + 32
            background: Rectangle { radius: 16; color: AppTheme.accent }
            contentItem: Row {
                id: stopRow
                spacing: 8
                Icon { name: "stop_circle"; color: "white"; anchors.verticalCenter: parent.verticalCenter }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Stop autoscroll"
                    textFormat: Text.PlainText
                    font: AppTheme.labelLarge
                    color: "white"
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
            color: AppTheme.dark ? Qt.rgba(0, 0, 0, 0.8) : Qt.rgba(1, 1, 1, 0.8)
            Text {
                id: remainingLabel
                anchors.centerIn: parent
                text: "~" + viewState.remainingText + " remaining"
                textFormat: Text.PlainText
                font: AppTheme.labelSmall
                color: AppTheme.textColor
            }
        }

        Column {
            id: bookmarkBox
            visible: reader.controller.verseCount > 0
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.rightMargin: 16
            anchors.bottomMargin: stopButton.visible ? 80 : 16
            spacing: 4
            readonly property bool marked: reader.controller.bookmarkRevision >= 0
                && reader.controller.isBookmarked(viewState.currentSurah, viewState.currentVerse)
            RoundButton {
                id: bookmarkButton
                objectName: "currentVerseBookmarkButton"
                GuideTarget.name: "quranBookmarkButton"
                anchors.horizontalCenter: parent.horizontalCenter
                width: 52
                height: 52
                focusPolicy: Qt.NoFocus
                background: Rectangle {
                    radius: width / 2
                    color: AppTheme.surface
                    border.width: 1
                    border.color: Qt.alpha(AppTheme.outline, 0.4)
                }
                contentItem: Icon {
                    name: bookmarkBox.marked ? "bookmark" : "bookmark_border"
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
                color: AppTheme.dark ? Qt.rgba(0, 0, 0, 0.8) : Qt.rgba(1, 1, 1, 0.8)
                Text {
                    id: verseLabel
                    objectName: "currentVerseLabel"
                    anchors.centerIn: parent
                    text: "v." + viewState.currentVerse
                    textFormat: Text.PlainText
                    font.family: AppTheme.fontFamily
                    font.pixelSize: 10
                    color: AppTheme.textColor
                }
            }
        }
    }
}
