user_pref("network.proxy.autoconfig_url", "http://pac.test/p.pac");
user_pref("network.proxy.http", "proxy.test");
user_pref("network.proxy.http_port", 3128);
user_pref("network.proxy.no_proxies_on", "a.test, b.test");
user_pref("network.proxy.ssl", "ssl.test");
user_pref("network.proxy.ssl_port", 443);
