// Texts of the git projects: the settings window, its form, the git tab's frame and the
// explanations of the git commands' error texts.
import type { MesajCifti } from './tipler';

export const GIT_METINLERI: Record<string, MesajCifti> = {
  'git-ayarlar.pencere': ['Tessaravondel — Git settings', 'Tessaravondel — Git ayarları'],
  'git.ayarlara-git': ['Git Settings', 'Git Ayarları'],
  'git.ayar-proje-sec-yer-tutucu': ['Project', 'Proje'],
  'git.yeni-proje': ['+ New project', '+ Yeni proje'],
  'git.bos-liste': ['No git projects yet.', 'Henüz git projesi yok.'],
  'git.bos-baslik': ['No git project yet', 'Henüz git projesi yok'],
  'git.bos-metin': [
    'A git project keeps the sources of chosen database objects as files in a git working tree. Create one in Git Settings.',
    'Bir git projesi seçilen veritabanı objelerinin kaynaklarını bir git çalışma ağacında dosya olarak tutar. Git Ayarları\'ndan bir tane oluştur.',
  ],
  'git.proje-sec': ['Project', 'Proje'],
  'git.ustbar-baglanti': ['Connection: {0}', 'Bağlantı: {0}'],
  'git.kolon-klasor': ['Local folder', 'Yerel klasör'],
  'git.kolon-remote': ['Remote URL', 'Remote URL'],
  'git.kolon-auth': ['Authentication', 'Kimlik doğrulama'],
  'git.proje-duzenle': ['Edit project', 'Projeyi düzenle'],
  'git.ayar-test-baglanti': ['Test Git Connection', 'Git bağlantısını test et'],
  'git.ayar-test-ediliyor': ['Testing…', 'Test ediliyor…'],
  'git.ayar-klasor-ac': ['Open Local Repository', 'Yerel depoyu aç'],
  'git.ayar-fetch': ['Fetch', 'Fetch'],
  'git.ayar-fetch-ediliyor': ['Fetching…', 'Fetch ediliyor…'],
  'git.ayar-pull': ['Pull', 'Pull'],
  'git.ayar-pull-ediliyor': ['Pulling…', 'Pull ediliyor…'],
  'git.proje-sil': ['Delete project', 'Projeyi sil'],
  'git.push-remote-yok': [
    'This project has no remote URL — set one first (edit the project).',
    'Bu projenin remote URL\'si yok — önce bir tane gir (projeyi düzenle).',
  ],
  'git.yeni-proje-baslik': ['New git project', 'Yeni git projesi'],
  'git.proje-duzenle-baslik': ['Edit git project', 'Git projesini düzenle'],
  'git.form-ad-kilitli': ["The name can't be changed after creation.", 'Ad, oluşturulduktan sonra değiştirilemez.'],
  'git.form-baglanti': ['Connection', 'Bağlantı'],
  'git.form-klasor': ['Local folder', 'Yerel klasör'],
  'git.form-klasor-sec': ['Choose…', 'Seç…'],
  'git.form-remote': ['Remote URL (optional)', 'Remote URL (isteğe bağlı)'],
  'git.form-auth': ['Authentication method', 'Kimlik doğrulama yöntemi'],
  'git.auth-helper': ['System git credential helper', 'Sistemin git kimlik yardımcısı'],
  'git.auth-ssh-dosya': ['SSH key file', 'SSH anahtar dosyası'],
  'git.auth-ssh-agent': ['SSH agent', 'SSH agent'],
  'git.auth-https': ['HTTPS username/password or PAT', 'HTTPS kullanıcı adı/parola ya da PAT'],
  'git.form-kullanici': ['Username', 'Kullanıcı adı'],
  'git.form-ozel-anahtar': ['Private key path', 'Özel anahtar yolu'],
  'git.form-ozel-anahtar-yardim': ['Usually in your .ssh folder (id_ed25519, id_rsa).', 'Genellikle .ssh klasöründe (id_ed25519, id_rsa).'],
  'git.form-anahtar-sec': ['Choose…', 'Seç…'],
  'git.form-genel-anahtar': ['Public key path (optional)', 'Genel anahtar yolu (isteğe bağlı)'],
  'git.form-sir': ['Passphrase / password / token', 'Parola / şifre / token'],
  'git.form-sir-not': [
    "Stored in the system's secure credential store, never written to disk in plain text.",
    'Sistemin güvenli kimlik deposunda saklanır, diske asla açık metin olarak yazılmaz.',
  ],
  'git.form-sir-not-duzenle': ['Leave blank to keep the currently stored secret.', 'Kayıtlı sırrı korumak için boş bırak.'],
  'git.form-uyari-sir-yok': [
    'No password/token is stored yet — the server will reject the connection until you enter one. You can still save.',
    'Henüz kayıtlı parola/token yok — sen girene kadar sunucu bağlantıyı reddedecek. Yine de kaydedebilirsin.',
  ],
  'git.form-oto-senkron': ['Automatically sync tracked objects after successful compile', 'Başarılı derlemeden sonra izlenen objeleri otomatik senkronla'],
  'git.form-bildirim': ['Notify me when tracked objects change', 'İzlenen objeler değişince bana bildir'],
  'git.form-oto-stage': ['Automatically stage changed tracked objects', 'Değişen izlenen objeleri otomatik stage et'],
  'git.form-oto-commit': ['Automatically commit changes', 'Değişiklikleri otomatik commit et'],
  'git.form-oto-push': ['Automatically push commits', "Commit'leri otomatik push et"],
  'git.form-oto-yardim': [
    'Runs after the app writes a change (post-compile sync and the external change poll). Commit needs stage; push needs commit. Files you staged by hand are never committed automatically.',
    "Uygulama bir değişiklik yazdıktan sonra çalışır (derleme sonrası senkron ve dış değişiklik yoklaması). Commit için stage, push için commit gerekir. Elle stage ettiğin dosyalar asla otomatik commit'lenmez.",
  ],
  'git.form-oto-push-remote-yok': ['Needs a remote URL.', 'Remote URL gerekir.'],
  'git.form-ddl-poll': ['External change poll interval, minutes (0 = off)', 'Dış değişiklik yoklama aralığı, dakika (0 = kapalı)'],
  'git.form-ddl-poll-yardim': [
    'Catches changes made outside this app (other tools, EXECUTE IMMEDIATE) and writes them to the working tree. Runs on its own, independent of the post-compile sync setting, while the connection is open.',
    'Bu uygulamanın dışında yapılan değişiklikleri (başka araçlar, EXECUTE IMMEDIATE) yakalar ve çalışma ağacına yazar. Bağlantı açıkken, derleme sonrası senkron ayarından bağımsız olarak kendi başına çalışır.',
  ],
  'git.senkronluyor': ['Syncing…', 'Senkronlanıyor…'],
  'git.form-hata-zorunlu': ['Fill in this field.', 'Bu alanı doldur.'],
  'git.form-hata-kullanici': ['Username is required for this authentication method.', 'Bu kimlik doğrulama yöntemi için kullanıcı adı zorunlu.'],
  'git.form-hata-anahtar': ['Private key path is required.', 'Özel anahtar yolu zorunlu.'],
  'git.form-hata-anahtar-yok': [
    'Key file not found: {0}. Fix the path or pick the file with Choose…',
    'Anahtar dosyası bulunamadı: {0}. Yolu düzelt ya da Seç… ile dosyayı seç.',
  ],
  'git.klasor-yok-soru': [
    'Local folder does not exist: {0}. Create it and start an empty Git repository there? (To use an existing repository, clone it into this folder first or pick its folder.)',
    'Yerel klasör yok: {0}. Oluşturulup içinde boş bir Git deposu başlatılsın mı? (Var olan bir depoyu kullanmak için önce bu klasöre klonla ya da klasörünü seç.)',
  ],
  'git.depo-yok-soru': [
    'This folder is not a Git repository: {0}. Start an empty Git repository in it?',
    'Bu klasör bir Git deposu değil: {0}. İçinde boş bir Git deposu başlatılsın mı?',
  ],
  'git.klasor-olustur': ['Create and start repository', 'Oluştur ve depo başlat'],
  'git.proje-sil-onay': [
    'Delete git project "{0}"? This only removes it from tessaravondel — the local folder and its .git history are NOT deleted.',
    '"{0}" git projesi silinsin mi? Bu yalnızca tessaravondel\'den kaldırır — yerel klasör ve .git geçmişi SİLİNMEZ.',
  ],
  'git.proje-kaydedildi': ['Git project {0} saved.', '{0} git projesi kaydedildi.'],
  'git.proje-silindi': ['Git project {0} deleted.', '{0} git projesi silindi.'],
  'git.ayar-test-basarili': ['Connection successful.', 'Bağlantı başarılı.'],
  'git.ayar-test-basarisiz': ['Connection test failed: {0}', 'Bağlantı testi başarısız: {0}'],

  'git.hata-kimlik': [
    'Authentication was rejected — check the username and the password/PAT (or the SSH key) in the project settings.',
    "Kimlik doğrulama reddedildi — proje ayarlarında kullanıcı adını ve parola/PAT'ı (ya da SSH anahtarını) kontrol et.",
  ],
  'git.hata-sir-yok': [
    'No password/token is stored for this project — edit the project and enter your password or personal access token (PAT).',
    "Bu proje için kayıtlı parola/token yok — projeyi düzenleyip parolanı ya da kişisel erişim token'ını (PAT) gir.",
  ],
  'git.hata-anahtar-yok': [
    'SSH private key file not found: {0}. Fix the key path in the project settings.',
    'SSH özel anahtar dosyası bulunamadı: {0}. Proje ayarlarında anahtar yolunu düzelt.',
  ],
  'git.hata-ssh-algoritma': [
    "The SSH server's key or encryption algorithm is not supported by this version — update Tessaravondel; if it persists, use the HTTPS remote.",
    "Sunucunun SSH anahtar ya da şifreleme algoritması bu sürümde desteklenmiyor — Tessaravondel'i güncelle; sürerse HTTPS remote'u kullan.",
  ],
  'git.hata-host-anahtari': [
    "The SSH server's host key could not be verified (not in known_hosts, or it changed). Connect once from a terminal (ssh -p PORT user@host) to accept the key, then retry.",
    "Sunucunun SSH host anahtarı doğrulanamadı (known_hosts'ta yok ya da değişmiş). Anahtarı onaylamak için bir kez terminalden bağlan (ssh -p PORT kullanıcı@sunucu), sonra yeniden dene.",
  ],
  'git.hata-uzak-erisilemez': [
    'The remote repository could not be reached — check the network/VPN and the remote URL.',
    "Uzak depoya ulaşılamadı — ağı/VPN'i ve remote URL'yi kontrol et.",
  ],
  'git.hata-uzak-depo-yok': [
    'The remote repository was not found — check the remote URL and that you have access to it.',
    "Uzak depo bulunamadı — remote URL'yi ve depoya erişimin olduğunu kontrol et.",
  ],
  'git.hata-push-geride': [
    "Push rejected: the remote has commits you don't have. Pull first, then push again.",
    "Push reddedildi: uzakta sende olmayan commit'ler var. Önce Pull yap, sonra yeniden push et.",
  ],
  'git.hata-push-red': [
    "The server rejected the push (the branch may be protected or you may lack permission). The server's reason is in the details.",
    "Sunucu push'u reddetti (dal korumalı olabilir ya da yetkin olmayabilir). Sunucunun gerekçesi ayrıntıda.",
  ],
  'git.hata-dal-adi': [
    '"{0}" is not a valid branch name — don\'t use spaces, "..", ~ ^ : ? * [ \\ or a trailing "/" or ".lock".',
    '"{0}" geçerli bir dal adı değil — boşluk, "..", ~ ^ : ? * [ \\ karakterlerini ve sonda "/" ya da ".lock" kullanma.',
  ],
  'git.hata-dal-var': [
    'A branch named "{0}" already exists — pick another name or switch to it.',
    '"{0}" adında bir dal zaten var — başka bir ad seç ya da o dala geç.',
  ],
  'git.hata-kilitli': [
    'The repository is locked by another Git process (index.lock). Wait for it to finish; if no Git program is running, delete .git/index.lock.',
    'Depo başka bir Git işlemi tarafından kilitli (index.lock). Bitmesini bekle; çalışan bir Git programı yoksa .git/index.lock dosyasını sil.',
  ],
  'git.hata-cakisma': [
    'Your uncommitted changes would be overwritten — commit or discard them first, then try again.',
    "Commit'lenmemiş değişikliklerinin üzerine yazılacaktı — önce commit'le ya da geri al, sonra yeniden dene.",
  ],
  'git.hata-baglanti-kapali': ['{0} is not connected — connect to it first, then sync again.', '{0} bağlı değil — önce bağlan, sonra yeniden senkronla.'],
  'git.hata-klasor-yok': [
    'Local folder not found: {0}. Fix the folder in Git Settings or remove the project.',
    "Yerel klasör bulunamadı: {0}. Git Ayarları'ndan klasörü düzelt ya da projeyi kaldır.",
  ],
  'git.hata-depo-yok': [
    'No Git repository in this folder: {0}. Check the folder in Git Settings.',
    "Bu klasörde Git deposu yok: {0}. Git Ayarları'ndan klasörü kontrol et.",
  ],
  'git.hata-dal-bos': [
    'The repository has no commits yet (branch {0} is empty) — compared with the remote after the first commit.',
    "Depoda henüz commit yok ({0} dalı boş) — uzakla karşılaştırma ilk commit'ten sonra yapılır.",
  ],
  'git.hata-worktree': [
    'This branch is already checked out in another working tree (git worktree); a branch cannot be open in two places. Switch the other working tree to a different branch first.',
    'Bu dal başka bir çalışma ağacında (git worktree) açık; bir dal iki yerde birden açılamaz. Önce diğer çalışma ağacını başka bir dala geçir.',
  ],
  'git.hata-bilinmeyen': [
    "The Git operation could not be completed. Git's message is in the details; if it persists, report it with Report a bug.",
    "Git işlemi tamamlanamadı. Git'in mesajı ayrıntıda; sürerse Hata bildir ile ilet.",
  ],
  'git.hata-ayrinti': ['Details', 'Ayrıntı'],
  'git.hata-pull-eylem': ['Pull now', 'Şimdi pull yap'],
  'git.hata-kapat': ['Dismiss', 'Kapat'],
  'git.hata-ayrinti-ek': ['(Details: {0})', '(Ayrıntı: {0})'],
};
