// How the tests and benchmarks start Debian's chromium: headless, WebGL on
// SwiftShader (no GPU here), nothing fetched from the network on its own,
// and (playwright's own doing, as --no-sandbox) a new empty profile each time.
export function chromeArguments() {
  return ['--headless', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-quic',
    '--no-first-run', '--disable-background-networking', '--disable-component-update', '--disable-sync'];
}
