#!/usr/bin/python3
"""Drives headless Chromium through its DevTools protocol for keldo-printer-app's page tests.

Loads a page, runs the steps in the order given, then writes a screenshot of the whole page.
Each --eval prints its JavaScript expression's value as one JSON line; --dialogs prints how many
JavaScript dialogs (alert, confirm) the pages opened. --click waits for the page it loads. Chromium
listens on loopback, on a port of its own choosing; every wait is bounded.

Usage: web_browser.py CHROMIUM PROFILE_DIR URL SCREENSHOT [--language TAG] [--type ID TEXT]
       [--upload ID FILE] [--click ID] [--eval EXPRESSION] [--dialogs]...
"""
import base64
import json
import os
import subprocess
import sys
import time
import urllib.request

import websocket

TIMEOUT_SECONDS = 60


class Browser:
    def __init__(self, chromium, profile, language):
        arguments = [
            chromium, '--headless', '--no-sandbox', '--disable-gpu', '--no-first-run',
            '--no-default-browser-check', '--disable-background-networking',
            '--disable-component-update', '--disable-sync', '--disable-dev-shm-usage',
            '--user-data-dir=' + profile, '--remote-debugging-address=127.0.0.1',
            '--remote-debugging-port=0', '--window-size=1200,900', '--hide-scrollbars'
        ]
        if language:
            arguments += ['--lang=' + language, '--accept-lang=' + language]
        arguments.append('about:blank')
        os.makedirs(profile, exist_ok=True)
        self.log = open(profile + '.log', 'w')
        self.process = subprocess.Popen(arguments, stdout=subprocess.DEVNULL, stderr=self.log)
        port = self._port(os.path.join(profile, 'DevToolsActivePort'))
        with urllib.request.urlopen('http://127.0.0.1:%s/json/list' % port, timeout=10) as reply:
            targets = json.load(reply)
        page = next(target for target in targets if target['type'] == 'page')
        self.socket = websocket.create_connection(page['webSocketDebuggerUrl'],
                                                  suppress_origin=True, timeout=TIMEOUT_SECONDS)
        self.last_id = 0
        self.events = []
        self.dialogs = 0
        self.call('Page.enable')
        self.call('Runtime.enable')

    def _port(self, path):
        deadline = time.monotonic() + TIMEOUT_SECONDS
        while time.monotonic() < deadline:
            if self.process.poll() is not None:
                sys.exit('chromium ended at its start (status %d)' % self.process.returncode)
            try:
                with open(path) as file:
                    port = file.readline().strip()
                if port:
                    return port
            except FileNotFoundError:
                pass
            time.sleep(0.1)
        sys.exit('chromium did not open its DevTools port')

    def _receive(self):
        message = json.loads(self.socket.recv())
        if message.get('method') == 'Page.javascriptDialogOpening':
            self.dialogs += 1
            self.socket.send(json.dumps({'id': 0, 'method': 'Page.handleJavaScriptDialog',
                                         'params': {'accept': True}}))
        return message

    def call(self, method, **params):
        self.last_id += 1
        self.socket.send(json.dumps({'id': self.last_id, 'method': method, 'params': params}))
        while True:
            message = self._receive()
            if message.get('id') == self.last_id:
                if 'error' in message:
                    sys.exit('%s: %s' % (method, message['error']))
                return message['result']
            if 'method' in message:
                self.events.append(message['method'])

    def wait_for_load(self):
        while 'Page.loadEventFired' not in self.events:
            message = self._receive()
            if 'method' in message:
                self.events.append(message['method'])
        self.events.clear()

    def navigate(self, url):
        self.events.clear()
        self.call('Page.navigate', url=url)
        self.wait_for_load()

    def evaluate(self, expression):
        result = self.call('Runtime.evaluate', expression=expression, returnByValue=True)
        if 'exceptionDetails' in result:
            sys.exit('%s: %s' % (expression, result['exceptionDetails']))
        return result['result'].get('value')

    def upload(self, element, path):
        root = self.call('DOM.getDocument')['root']['nodeId']
        node = self.call('DOM.querySelector', nodeId=root, selector='#' + element)['nodeId']
        self.call('DOM.setFileInputFiles', files=[path], nodeId=node)

    def screenshot(self, path):
        # The viewport as tall as the page, so that PAPPL's fixed footer stands at its foot.
        size = self.call('Page.getLayoutMetrics')['cssContentSize']
        height = min(int(size['height']) + 1, 6000)
        self.call('Emulation.setDeviceMetricsOverride', width=1200, height=height,
                  deviceScaleFactor=1, mobile=False)
        shot = self.call('Page.captureScreenshot', format='png')
        with open(path, 'wb') as file:
            file.write(base64.b64decode(shot['data']))

    def close(self):
        self.socket.close()
        self.process.terminate()
        try:
            self.process.wait(timeout=TIMEOUT_SECONDS)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()


def main(argv):
    if len(argv) < 5:
        sys.exit(__doc__)
    chromium, profile, url, screenshot = argv[1:5]
    steps = argv[5:]
    language = None
    if steps[:1] == ['--language']:
        language, steps = steps[1], steps[2:]
    browser = Browser(chromium, profile, language)
    try:
        browser.navigate(url)
        while steps:
            step = steps.pop(0)
            if step == '--type':
                element, text = steps.pop(0), steps.pop(0)
                browser.evaluate('document.getElementById(%s).value = %s' %
                                 (json.dumps(element), json.dumps(text)))
            elif step == '--upload':
                element, path = steps.pop(0), steps.pop(0)
                browser.upload(element, path)
            elif step == '--click':
                browser.events.clear()
                browser.evaluate('document.getElementById(%s).click()' %
                                 json.dumps(steps.pop(0)))
                browser.wait_for_load()
            elif step == '--eval':
                print(json.dumps(browser.evaluate(steps.pop(0)), ensure_ascii=False))
            elif step == '--dialogs':
                print(json.dumps(browser.dialogs))
            else:
                sys.exit('unknown step ' + step)
        browser.screenshot(screenshot)
    finally:
        browser.close()


if __name__ == '__main__':
    main(sys.argv)
