import QtQuick
import QtTest

TestCase {
    name: "Probe"

    function test_passes() {
    }

    function test_skipsForAReasonCiRefuses() {
        skip("no session bus")
    }

    function test_skipsAsRootForPermissionBits() {
        skip("permission bits do not bind for root: a folder nobody may write takes writes")
    }
}
