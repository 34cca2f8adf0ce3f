// The Debian package, installed for real on this machine: apt-get installs it, the installed
// executable serves its interface from an empty working folder and finds its helper scripts
// beside it, a second launch hands over to the first, and removing the package leaves none of
// its files behind. Needs root (apt-get) and an X display; `make package` builds the package.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, readdirSync, statSync } from 'node:fs';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import {
  invoke,
  launchAgain,
  mainPage,
  repoRoot,
  startHost,
  type HostRun,
} from '../window/support.ts';

const PACKAGE = 'velmora-desktop';
const EXECUTABLE = `/usr/bin/${PACKAGE}`;
const buildDir = process.env.VELMORA_BUILD_DIR ?? path.join(repoRoot, 'build');
const debs = existsSync(buildDir)
  ? readdirSync(buildDir).filter((name) => name.startsWith(`${PACKAGE}_`) && name.endsWith('.deb'))
  : [];
const skip =
  process.getuid?.() !== 0
    ? 'installing a package needs root'
    : debs.length !== 1
      ? `expected one ${PACKAGE}_*.deb in ${buildDir} (make package)`
      : false;

const apt = (...args: string[]) =>
  execFileSync('apt-get', args, {
    encoding: 'utf8',
    env: { ...process.env, DEBIAN_FRONTEND: 'noninteractive' },
  });

describe('the installed package', { skip }, () => {
  let files: string[] = [];
  let host: HostRun | undefined;
  let installed = false;

  before(() => {
    apt('install', '-y', '--no-install-recommends', path.join(buildDir, debs[0] ?? ''));
    installed = true;
    files = execFileSync('dpkg', ['-L', PACKAGE], { encoding: 'utf8' })
      .split('\n')
      .filter((file) => file !== '' && existsSync(file) && !statSync(file).isDirectory());
  });
  after(async () => {
    await host?.stop();
    if (installed) apt('remove', '--purge', '-y', PACKAGE);
  });

  test('holds the executable, its scripts, the launcher entry and the icons', () => {
    for (const expected of [
      `/usr/lib/${PACKAGE}/${PACKAGE}`,
      `/usr/lib/${PACKAGE}/scripts/biometric_check.sh`,
      '/usr/share/applications/com.velmora.desktop.desktop',
      '/usr/share/icons/hicolor/256x256/apps/com.velmora.desktop.png',
    ]) {
      assert.ok(files.includes(expected), `${expected} is installed`);
    }
    assert.ok(existsSync(EXECUTABLE), 'the launcher command exists');
    execFileSync('desktop-file-validate', ['/usr/share/applications/com.velmora.desktop.desktop']);
  });

  test('runs from anywhere, with its own scripts, and a second launch hands over', async () => {
    host = await startHost({ executable: EXECUTABLE });
    const page = await mainPage(host.browser);
    assert.match(page.url(), /^velmora:\/\/localhost\//);
    assert.equal(await page.title(), 'Velmora');
    await page.waitForSelector('#root *');
    // The fingerprint script answers (no fingerprint service here), so it was found and run.
    const answer = await invoke(page, 'authenticate_biometric');
    assert.equal(answer.ok, false);
    assert.match(String(answer.error), /Fingerprint/);

    const home = host.home;
    const second = await launchAgain(EXECUTABLE, home);
    assert.equal(second.code, 0, second.output);
    assert.equal(host.process.exitCode, null);
    await host.stop();
    host = undefined;
  });

  test('removing it leaves none of its files', () => {
    apt('remove', '--purge', '-y', PACKAGE);
    installed = false;
    assert.deepEqual(
      files.filter((file) => existsSync(file)),
      [],
    );
    assert.equal(existsSync(`/usr/lib/${PACKAGE}`), false);
    assert.equal(existsSync(EXECUTABLE), false);
  });
});
