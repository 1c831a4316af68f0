"""pcbnames edit end to end in headless Chromium: a file opened, a name
edited, a finding of check appearing and going, fix's repair applied, the
review and the save compared byte for byte; a change on disk while the page
is open; 10 000 entries with only the rows in view in the page.

Usage: browser_test.py CASE SCREENSHOT_FOLDER COMMAND..."""

import json
import os
import shutil
import sys
import tempfile
import time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import WebDriverWait

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from editor_server import EditorServer  # noqa: E402

WAIT_SECONDS = 60

ORIGINAL = """{
  "1": {"en": "Short", "cn": "短路"},
  "2": {"en": "Open", "cn": "开路"},
  "3": {"en": "Bridge", "Cn": "桥接"},
  "5": "not an object",
  "6": {"en": 6, "cn": "x"},
  "extra": {"note": "kept"}
}
""".encode()

EDITED = """{
  "1": {"en": "Short circuit", "cn": "短路"},
  "2": {"en": "Open", "cn": "开路"},
  "3": {"en": "Bridge", "cn": "桥接"},
  "5": "not an object",
  "6": {"en": 6, "cn": "x"},
  "extra": {"note": "kept"}
}
""".encode()


def browser(folder, language="en-US"):
    options = webdriver.ChromeOptions()
    options.binary_location = shutil.which("chromium") or "/usr/bin/chromium"
    for argument in ["--headless", "--disable-gpu", "--no-first-run", "--disable-background-networking",
                     "--disable-component-update", "--disable-sync", "--window-size=1400,900",
                     "--lang=" + language, "--user-data-dir=" + os.path.join(folder, "profile")]:
        options.add_argument(argument)
    if os.geteuid() == 0:
        options.add_argument("--no-sandbox")
    options.add_experimental_option("prefs", {"intl.accept_languages": language})
    service = Service(shutil.which("chromedriver") or "/usr/bin/chromedriver")
    return webdriver.Chrome(service=service, options=options)


def wait(driver, condition, what):
    try:
        return WebDriverWait(driver, WAIT_SECONDS).until(lambda d: condition(d))
    except Exception as error:
        raise AssertionError("waited in vain for " + what) from error


def row_of(driver, code):
    """The row in the page whose code field holds code."""
    for row in driver.find_elements(By.CSS_SELECTOR, "#rows .row"):
        if row.find_element(By.CSS_SELECTOR, "input[data-field=code]").get_attribute("value") == code:
            return row
    return None


def field(driver, code, name):
    row = row_of(driver, code)
    return row.find_element(By.CSS_SELECTOR, "input[data-field=%s]" % name) if row else None


def findings_text(driver, code):
    row = row_of(driver, code)
    return row.find_element(By.CSS_SELECTOR, ".findings").text if row else ""


def read(path):
    with open(path, "rb") as file:
        return file.read()


def write(path, data):
    with open(path, "wb") as file:
        file.write(data)


def edit_review_save(driver, server, path, shots):
    driver.get(server.address)
    wait(driver, lambda d: field(d, "1", "en") is not None, "the row of code 1")
    wait(driver, lambda d: "member-look-alike" in findings_text(d, "3"), "the look-alike Cn of code 3")
    # What the table cannot show is shown: the entry that is not an object,
    # and the member that is no code.
    wait(driver, lambda d: "not an object" in row_of(d, "5").text, "code 5 shown raw")
    wait(driver, lambda d: '"note": "kept"' in d.find_element(By.ID, "others").text, "the member extra")
    # A code whose lookup throws shows the exception and its message.
    wait(driver, lambda d: "type_error" in row_of(d, "6").find_element(By.CSS_SELECTOR, ".screen").text,
         "the exception of code 6")

    english = field(driver, "1", "en")
    english.send_keys(Keys.END, " ")
    wait(driver, lambda d: "name-edge-white-space" in findings_text(d, "1"), "the finding of the space")
    english = field(driver, "1", "en")
    english.send_keys(Keys.BACKSPACE, " circuit")
    wait(driver, lambda d: "name-edge-white-space" not in findings_text(d, "1")
         and "Short circuit" in row_of(d, "1").find_element(By.CSS_SELECTOR, ".screen").text,
         "the finding gone, the screen showing the new name")
    driver.save_screenshot(os.path.join(shots, "edit-table.png"))

    row_of(driver, "3").find_element(By.CSS_SELECTOR, "button.repair").click()
    wait(driver, lambda d: field(d, "3", "cn") is not None and field(d, "3", "cn").get_attribute("value") == "桥接",
         "the repaired cn of code 3")

    field(driver, "2", "cn").send_keys(Keys.CONTROL, "s")
    dialog = wait(driver, lambda d: d.find_element(By.ID, "reviewDialog") if d.find_element(By.ID, "reviewDialog").is_displayed() else None,
                  "the review")
    text = dialog.text
    for expected in ["renamed-english", "fully-named", "Short circuit"]:
        if expected not in text:
            raise AssertionError("the review lacks %s: %s" % (expected, text))
    if read(path) != ORIGINAL:
        raise AssertionError("written before the confirmation")
    driver.save_screenshot(os.path.join(shots, "edit-review.png"))
    driver.find_element(By.ID, "confirmSave").click()
    wait(driver, lambda d: read(path) == EDITED, "the saved bytes")
    if read(path + ".bak") != ORIGINAL:
        raise AssertionError("the backup is not the file as opened")
    wait(driver, lambda d: d.find_element(By.ID, "status").text == "saved", "the state saved")

    # A second save keeps the first backup as it is.
    field(driver, "2", "en").send_keys("ed")
    wait(driver, lambda d: "Opened" in row_of(d, "2").find_element(By.CSS_SELECTOR, ".screen").text, "Opened")
    driver.find_element(By.ID, "review").click()
    wait(driver, lambda d: d.find_element(By.ID, "reviewDialog").is_displayed(), "the second review")
    driver.find_element(By.ID, "confirmSave").click()
    wait(driver, lambda d: d.find_element(By.ID, "status").text == "saved"
         and read(path) == EDITED.replace(b'"Open"', b'"Opened"'), "the second save")
    if read(path + ".bak") != ORIGINAL or os.path.exists(path + ".edit-previous"):
        raise AssertionError("the second save touched the backup or left its step")


def change_on_disk(driver, server, path, shots):
    driver.get(server.address)
    wait(driver, lambda d: field(d, "2", "en") is not None, "the row of code 2")
    field(driver, "2", "en").send_keys("ed")
    wait(driver, lambda d: "Opened" in row_of(d, "2").find_element(By.CSS_SELECTOR, ".screen").text, "Opened")
    changed = ORIGINAL.replace(b'"Bridge"', b'"Bridged"')
    write(path, changed)
    wait(driver, lambda d: d.find_element(By.ID, "banner").is_displayed(), "the banner of the change")
    driver.save_screenshot(os.path.join(shots, "edit-changed-on-disk.png"))
    # The review made before the change cannot save over it.
    driver.find_element(By.ID, "review").click()
    wait(driver, lambda d: d.find_element(By.ID, "reviewDialog").is_displayed(), "the review")
    driver.find_element(By.ID, "confirmSave").click()
    wait(driver, lambda d: "changed on disk" in d.find_element(By.ID, "error").text, "the refusal")
    if read(path) != changed:
        raise AssertionError("the change on disk was overwritten")
    # Reloading shows the file as it is now.
    driver.find_element(By.ID, "reload").click()
    wait(driver, lambda d: "Bridged" in row_of(d, "3").find_element(By.CSS_SELECTOR, ".screen").text, "reloaded")
    wait(driver, lambda d: not d.find_element(By.ID, "banner").is_displayed(), "the banner gone")


def ten_thousand(driver, server, path, shots):
    driver.get(server.address)
    wait(driver, lambda d: field(d, "0", "en") is not None, "the first row")
    rows = len(driver.find_elements(By.CSS_SELECTOR, "#rows .row"))
    if not 0 < rows < 100:
        raise AssertionError("%d rows in the page" % rows)
    viewport = driver.find_element(By.ID, "viewport")
    driver.execute_script("arguments[0].scrollTop = arguments[0].scrollHeight", viewport)
    wait(driver, lambda d: field(d, "9999", "en") is not None, "the last row after scrolling")
    rows = len(driver.find_elements(By.CSS_SELECTOR, "#rows .row"))
    if not 0 < rows < 100:
        raise AssertionError("%d rows in the page after scrolling" % rows)
    started = len(read(path))
    field(driver, "9999", "cn").send_keys("X")
    wait(driver, lambda d: "名称 9999X" in row_of(d, "9999").find_element(By.CSS_SELECTOR, ".screen").text,
         "the edit of the last row")
    filter_box = driver.find_element(By.ID, "filter")
    filter_box.send_keys("4242")
    wait(driver, lambda d: field(d, "4242", "en") is not None and len(d.find_elements(By.CSS_SELECTOR, "#rows .row")) < 10,
         "the filtered rows")
    if len(read(path)) != started:
        raise AssertionError("written without a save")


def composition_not_cut(driver, server, path, shots):
    """An input method's composition, as Chromium reports it: nothing is sent
    and the field is not rewritten until it ends."""
    driver.get(server.address)
    wait(driver, lambda d: field(d, "2", "cn") is not None, "the row of code 2")
    chinese = field(driver, "2", "cn")
    chinese.click()
    driver.execute_script("""
        const input = arguments[0];
        input.dispatchEvent(new CompositionEvent("compositionstart", {data: ""}));
        input.value = "开路d";
        input.dispatchEvent(new InputEvent("input", {data: "d", isComposing: true}));
        document.getElementById("viewport").dispatchEvent(new Event("scroll"));
    """, chinese)
    time.sleep(1.5)  # longer than the typing pause after which a name is sent
    text = driver.execute_async_script("""
        const done = arguments[arguments.length - 1];
        fetch("api/text", {method: "POST", body: "{}"}).then(r => r.json()).then(j => done(j.text));
    """)
    if "开路d" in text:
        raise AssertionError("the composition was sent before it ended")
    if field(driver, "2", "cn").get_attribute("value") != "开路d":
        raise AssertionError("the field was rewritten during the composition")
    driver.execute_script("""
        const input = arguments[0];
        input.value = "开路的";
        input.dispatchEvent(new CompositionEvent("compositionend", {data: "的"}));
    """, chinese)
    wait(driver, lambda d: "开路的" in row_of(d, "2").find_element(By.CSS_SELECTOR, ".screen").text,
         "the committed text sent")


def gbk_file(driver, server, path, shots):
    """A file saved as GBK: shown decoded, saved as UTF-8 once the review
    says so, every byte otherwise as it was."""
    driver.get(server.address)
    wait(driver, lambda d: field(d, "1", "cn") is not None
         and field(d, "1", "cn").get_attribute("value") == "短路缺陷，焊盘之间的锡桥", "the decoded name")
    wait(driver, lambda d: "gb" in d.find_element(By.ID, "file").text.lower(), "the encoding named")
    driver.find_element(By.ID, "review").click()
    wait(driver, lambda d: "UTF-8" in d.find_element(By.ID, "reviewNote").text, "the re-encoding in the review")
    driver.find_element(By.ID, "confirmSave").click()
    wait(driver, lambda d: read(path) == CHINESE.encode(), "the file saved as UTF-8")
    if read(path + ".bak") != CHINESE.encode("gbk"):
        raise AssertionError("the backup is not the GBK file")


def chinese_page(driver, server, path, shots):
    driver.get(server.address)
    wait(driver, lambda d: field(d, "1", "en") is not None, "the row of code 1")
    for word in ["缺陷名称", "检测画面显示"]:
        if word not in driver.find_element(By.TAG_NAME, "body").text:
            raise AssertionError("the Chinese page lacks " + word)
    driver.save_screenshot(os.path.join(shots, "edit-chinese.png"))


def stops_after_page_closed(driver, server, path, shots):
    driver.get(server.address)
    wait(driver, lambda d: field(d, "1", "en") is not None, "the row of code 1")
    driver.get("about:blank")
    try:
        status = server.process.wait(timeout=WAIT_SECONDS)
    except Exception as error:
        raise AssertionError("the server still runs with its page closed") from error
    if status != 0:
        raise AssertionError("the server stopped with %d, nothing edited" % status)


# Enough Chinese text for check to name the encoding, as fix needs.
CHINESE = """{
  "1": {"en": "Short", "cn": "短路缺陷，焊盘之间的锡桥"},
  "2": {"en": "Open", "cn": "开路缺陷，线路断开或缺失"},
  "3": {"en": "Missing part", "cn": "元件缺失，贴片位置没有元件"},
  "4": {"en": "Shift", "cn": "元件偏移，位置超出允许范围"}
}
"""


def many_entries():
    lines = ['  "%d": {"en": "Name %d", "cn": "名称 %d"}' % (code, code, code) for code in range(10000)]
    return ("{\n" + ",\n".join(lines) + "\n}\n").encode()


CASES = {
    "edit_review_save": (edit_review_save, ORIGINAL),
    "change_on_disk": (change_on_disk, ORIGINAL),
    "ten_thousand": (ten_thousand, many_entries()),
    "composition_not_cut": (composition_not_cut, ORIGINAL),
    "gbk_file": (gbk_file, CHINESE.encode("gbk")),
    "chinese_page": (chinese_page, ORIGINAL),
    "stops_after_page_closed": (stops_after_page_closed, ORIGINAL),
}


def main():
    case, shots, command = sys.argv[1], sys.argv[2], sys.argv[3:]
    run, content = CASES[case]
    os.makedirs(shots, exist_ok=True)
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "names.json")
        write(path, content)
        with EditorServer(command, path) as server:
            driver = browser(folder, "zh-CN" if case == "chinese_page" else "en-US")
            try:
                run(driver, server, path, shots)
            except Exception:
                driver.save_screenshot(os.path.join(shots, "failed-%s.png" % case))
                raise
            finally:
                driver.quit()
    print("ok:", case)


if __name__ == "__main__":
    main()
