<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>frmGraph</name>
    <message>
        <source>Round</source>
        <translation>Раунд</translation>
    </message>
    <message>
        <source>Seconds</source>
        <translation>Секунды</translation>
    </message>
    <message>
        <source>Graph</source>
        <translation>График</translation>
    </message>
    <message>
        <source>Seconds</source>
        <comment>down the axis, a letter a line: the whole word, or the unit where the word takes more than six lines</comment>
        <translation>с</translation>
    </message>
    <message>
        <source>Seconds per won round</source>
        <translation>Секунды на выигранный раунд</translation>
    </message>
    <message>
        <source>Round %1: %2 s</source>
        <translation>Раунд %1: %2 с</translation>
    </message>
    <message>
        <source>No round won yet.</source>
        <translation>Пока не выиграно ни одного раунда.</translation>
    </message>
    <message>
        <source>1 round won, in %1 s.</source>
        <translation>Выигран 1 раунд, за %1 с.</translation>
    </message>
    <message numerus="yes">
        <source>%1 rounds won. First %2 s, fastest %3 s, slowest %4 s, last %5 s.</source>
        <translation>
            <numerusform>Выигран %1 раунд. Первый %2 с, самый быстрый %3 с, самый медленный %4 с, последний %5 с.</numerusform>
            <numerusform>Выиграно %1 раунда. Первый %2 с, самый быстрый %3 с, самый медленный %4 с, последний %5 с.</numerusform>
            <numerusform>Выиграно %1 раундов. Первый %2 с, самый быстрый %3 с, самый медленный %4 с, последний %5 с.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>frmMain</name>
    <message>
        <source>Values for each bit</source>
        <translation>Вес каждого бита</translation>
    </message>
    <message>
        <source>Bit values: 128, 64, 32, 16, 8, 4, 2, 1</source>
        <translation>Веса битов: 128, 64, 32, 16, 8, 4, 2, 1</translation>
    </message>
    <message>
        <source>Computer&apos;s ball, at bit %1</source>
        <translation>Мяч компьютера, у бита %1</translation>
    </message>
    <message>
        <source>The sum of the computer&apos;s clicks</source>
        <translation>Сумма щелчков компьютера</translation>
    </message>
    <message>
        <source>The Goal</source>
        <translation>Цель</translation>
    </message>
    <message>
        <source>The sum of your clicks</source>
        <translation>Сумма ваших щелчков</translation>
    </message>
    <message>
        <source>Current difficulty</source>
        <translation>Текущая сложность</translation>
    </message>
    <message>
        <source>Computer speed per bit</source>
        <translation>Скорость компьютера на бит</translation>
    </message>
    <message>
        <source>How far you are expected to get with your current SPR</source>
        <translation>Докуда вы, скорее всего, дойдёте с нынешним с/р</translation>
    </message>
    <message>
        <source>Your seconds per round</source>
        <translation>Ваши секунды на раунд</translation>
    </message>
    <message>
        <source>(Highlight ENTIRE Validation Code, then press Control-C to copy.)</source>
        <translation>(Выделите ВЕСЬ код проверки и скопируйте его: Control-C.)</translation>
    </message>
    <message>
        <source>Validation Code:</source>
        <translation>Код проверки:</translation>
    </message>
    <message>
        <source>Check</source>
        <translation>На</translation>
    </message>
    <message>
        <source>to see</source>
        <translation>видно,</translation>
    </message>
    <message>
        <source>if you qualify to be listed in the top 50, then copy your Validation</source>
        <translation>попали ли вы в первые 50. Затем скопируйте код проверки</translation>
    </message>
    <message>
        <source>Code above and send it to:</source>
        <translation>выше и отправьте его на:</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Старт</translation>
    </message>
    <message>
        <source>Submit</source>
        <translation>Ответ</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Выход</translation>
    </message>
    <message>
        <source>Speed Graph</source>
        <translation>График</translation>
    </message>
    <message>
        <source>Play Again</source>
        <translation>Ещё раз</translation>
    </message>
    <message>
        <source>Minimize</source>
        <translation>Свернуть</translation>
    </message>
    <message>
        <source>Beep</source>
        <translation>Сигнал</translation>
    </message>
    <message>
        <source>Validation code</source>
        <translation>Код проверки</translation>
    </message>
    <message>
        <source>Scoreboard address</source>
        <translation>Адрес таблицы рекордов</translation>
    </message>
    <message>
        <source>Address to send the validation code to</source>
        <translation>Адрес для отправки кода проверки</translation>
    </message>
</context>
<context>
    <name>frmSplash</name>
    <message>
        <source>Enter desired key for: %1</source>
        <translation>Нужная клавиша для: %1</translation>
    </message>
    <message>
        <source>Press R to remap keys or click Begin to start the game.</source>
        <translation>Нажмите R для смены клавиш или щёлкните «Начать».</translation>
    </message>
    <message>
        <source>Change the keys to your liking</source>
        <translation>Настройте клавиши по своему вкусу</translation>
    </message>
    <message>
        <source>Default keys are asdfjkl;</source>
        <translation>По умолчанию: asdfjkl;</translation>
    </message>
    <message>
        <source>Begin</source>
        <translation>Начать</translation>
    </message>
    <message>
        <source>Click here for eternal torment</source>
        <translation>Щёлкните ради вечных мук</translation>
    </message>
    <message>
        <source>Loading Quillorn...</source>
        <translation>Загрузка Quillorn...</translation>
    </message>
</context>
<context>
    <name>game</name>
    <message>
        <source>Difficulty: Vanishing Goal</source>
        <translation>Сложность: исчезающая цель</translation>
    </message>
    <message>
        <source>Difficulty: No Bit Values</source>
        <translation>Сложность: без весов битов</translation>
    </message>
    <message>
        <source>Difficulty: No Red Sum</source>
        <translation>Сложность: без красной суммы</translation>
    </message>
    <message>
        <source>Difficulty: No UnClicking</source>
        <translation>Сложность: без отмены</translation>
    </message>
    <message>
        <source>Difficulty: No Blue Sum</source>
        <translation>Сложность: без синей суммы</translation>
    </message>
    <message>
        <source>Score:%1</source>
        <translation>Очки:%1</translation>
    </message>
    <message>
        <source>Projected Score: &lt; 121</source>
        <translation>Прогноз: &lt; 121</translation>
    </message>
    <message>
        <source>Difficulty: Normal</source>
        <translation>Сложность: обычная</translation>
    </message>
    <message>
        <source>Last: n/a , SPR: n/a</source>
        <translation>Время: – , с/р: –</translation>
    </message>
    <message>
        <source>Due to a timer limitation, you cannot begin a round just before midnight.  Please wait a few seconds.  Thank you.</source>
        <translation>Из-за ограничения таймера нельзя начать раунд перед самой полуночью.  Подождите несколько секунд.  Спасибо.</translation>
    </message>
    <message>
        <source>Your system clock is malfunctioning.  Exiting Quillorn.</source>
        <translation>Системные часы работают неправильно.  Quillorn закрывается.</translation>
    </message>
    <message>
        <source>Projected Score: %1</source>
        <translation>Прогноз: %1</translation>
    </message>
    <message>
        <source>Score:%1, Now playing round:%2</source>
        <translation>Очки:%1, идёт раунд:%2</translation>
    </message>
    <message>
        <source>second</source>
        <translation>секунду</translation>
    </message>
    <message numerus="yes">
        <source>seconds</source>
        <comment>after a number with a fraction</comment>
        <translation>
            <numerusform>секунды</numerusform>
            <numerusform>секунды</numerusform>
            <numerusform>секунды</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>seconds</source>
        <comment>after a whole number</comment>
        <translation>
            <numerusform>секунду</numerusform>
            <numerusform>секунды</numerusform>
            <numerusform>секунд</numerusform>
        </translation>
    </message>
    <message>
        <source>Computer Delay: %1 %2</source>
        <translation>Задержка: %1 %2</translation>
    </message>
    <message>
        <source>Last: %1 , SPR: %2</source>
        <translation>Время: %1 , с/р: %2</translation>
    </message>
    <message>
        <source>round</source>
        <translation>раунд</translation>
    </message>
    <message numerus="yes">
        <source>rounds</source>
        <translation>
            <numerusform>раунд</numerusform>
            <numerusform>раунда</numerusform>
            <numerusform>раундов</numerusform>
        </translation>
    </message>
    <message>
        <source>You won%1 %2 in %3 %4.</source>
        <translation>Вы выиграли%1 %2 за %3 %4.</translation>
    </message>
    <message>
        <source>You won%1 %2 in %3 %4. %5 %6 per round.</source>
        <translation>Вы выиграли%1 %2 за %3 %4. %5 %6 на раунд.</translation>
    </message>
    <message>
        <source>Sorry, you&apos;ll need at least a 90 to get on the scoreboard.  Maybe more by now.  Check the website below.</source>
        <translation>Увы, чтобы попасть в таблицу рекордов, нужно хотя бы 90.  Сейчас, возможно, и больше.  Загляните на сайт ниже.</translation>
    </message>
    <message>
        <source>Your best: %1 %2 won</source>
        <translation>Рекорд: выиграно %1 %2</translation>
    </message>
    <message>
        <source>Your best: %1 %2 won, %3 s per round</source>
        <translation>Рекорд: выиграно %1 %2, %3 с на раунд</translation>
    </message>
    <message>
        <source>That is a new personal best.</source>
        <translation>Это новый личный рекорд.</translation>
    </message>
    <message>
        <source>Computer&apos;s bit %1</source>
        <translation>Бит компьютера %1</translation>
    </message>
    <message>
        <source>Your bit %1</source>
        <translation>Ваш бит %1</translation>
    </message>
    <message>
        <source>Your bit %1 on</source>
        <translation>Ваш бит %1 включён</translation>
    </message>
    <message>
        <source>Your bit %1 off</source>
        <translation>Ваш бит %1 выключен</translation>
    </message>
    <message>
        <source>Goal %1</source>
        <translation>Цель %1</translation>
    </message>
    <message>
        <source>Round won in %1.</source>
        <translation>Раунд выигран за %1.</translation>
    </message>
</context>
</TS>
